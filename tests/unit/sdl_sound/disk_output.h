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

// Empty when the two are equal; otherwise where they first differ and which expected frame, if
// any, was heard there instead (a frame from earlier is a repeat, from later a skip).
std::string Difference(const std::vector<Frame>& heard, const std::vector<Frame>& expected);

}  // namespace talvero::testing
