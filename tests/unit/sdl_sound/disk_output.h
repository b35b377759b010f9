// SDL's disk driver as the listener: it writes what leaves the audio callback to a file, in real
// time, silence while the device is paused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace talvero::testing {

// One 16-bit stereo frame as it left the callback.
struct Frame {
    int16_t left;
    int16_t right;
    bool operator==(const Frame&) const = default;
};

// Points SDL's disk driver at a file; takes effect for devices opened from now on.
void WriteSoundTo(const std::string& path);

std::vector<Frame> ReadFrames(const std::string& path);
uintmax_t FileBytes(const std::string& path);

// The runs of frames that are not silent, in order, as one sequence; `silentGaps` gets the
// number of silent stretches between them.
std::vector<Frame> SoundingFrames(const std::vector<Frame>& frames, int* silentGaps = nullptr);

// Index of the first frame where the two differ (the shorter one's length when one is a prefix
// of the other), or -1 when they are equal.
long FirstDifference(const std::vector<Frame>& actual, const std::vector<Frame>& expected);

}  // namespace talvero::testing
