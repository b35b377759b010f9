/*
 * Converts between hundredths of a decibel and a fraction from 0 to 1, linear in decibels and
 * counted in whole volume steps.
 */
#include "ui/volume_fraction.h"

#include <algorithm>
#include <cmath>

#include "ui/dialog_commands.h"

namespace talvero {
namespace {
constexpr int32_t kStepCount =
    (kFullVolumeInHundredthsDb - kSilenceInHundredthsDb) / kVolumeStepInHundredthsDb;
}  // namespace

double VolumeAsFraction(int32_t volumeInHundredthsDb) {
    int32_t clamped =
        std::clamp(volumeInHundredthsDb, kSilenceInHundredthsDb, kFullVolumeInHundredthsDb);
    double steps =
        static_cast<double>(clamped - kSilenceInHundredthsDb) / kVolumeStepInHundredthsDb;
    return std::round(steps) / kStepCount;
}

int32_t VolumeFromFraction(double fraction) {
    // Fractions outside 0 to 1 end at silence or full volume; callers must keep NaN out.
    double clamped = std::clamp(fraction, 0.0, 1.0);
    auto steps = static_cast<int32_t>(std::lround(clamped * kStepCount));
    return kSilenceInHundredthsDb + steps * kVolumeStepInHundredthsDb;
}

}  // namespace talvero
