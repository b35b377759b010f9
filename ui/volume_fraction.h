// The player's volume as a fraction from 0.0 (silence) to 1.0 (full volume), as the desktop's
// player controls show and set it: one tenth for each of the volume buttons' 10 dB steps.
#pragma once

#include <cstdint>

namespace talvero {

// The nearest step's fraction. A stored volume above full volume shows as 1.0.
double VolumeAsFraction(int32_t volumeInHundredthsDb);
// The volume of the step nearest to fraction, which is clamped to 0.0..1.0.
int32_t VolumeFromFraction(double fraction);

}  // namespace talvero
