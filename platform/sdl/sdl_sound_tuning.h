// A setting of the SDL output that the program never changes, for the benchmark that chose its
// default (bench/sdl-sound-choice.sh). Apart from sdl_sound.h so that no product code sees it.
#pragma once

#include <cstdint>

namespace talvero::sdl {

// Overrides the callback size for rings opened from now on (0 goes back to the default).
void SetCallbackFrames(uint16_t frames);

}  // namespace talvero::sdl
