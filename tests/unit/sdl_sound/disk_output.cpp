/*
 * Turns a recorded sound file back into stereo frames and reduces them to what a test can compare.
 * ReadFrames loads the samples, SoundingFrames removes the silence and counts the gaps, and
 * FirstDifference finds where two sequences part.
 */
#include "tests/unit/sdl_sound/disk_output.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace talvero::testing {

void WriteSoundTo(const std::string& path) {
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

std::vector<Frame> ReadFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops an incomplete last frame: 10 bytes give 2 frames.
    std::vector<Frame> frames(bytes.size() / sizeof(Frame));
    std::copy_n(bytes.data(), frames.size() * sizeof(Frame),
                reinterpret_cast<char*>(frames.data()));
    return frames;
}

uintmax_t FileBytes(const std::string& path) {
    return std::filesystem::file_size(path);
}

std::vector<Frame> SoundingFrames(const std::vector<Frame>& frames, int* silentGaps) {
    std::vector<Frame> sounding;
    int gaps = 0;
    bool inGap = false;
    for (const Frame& frame : frames) {
        if (frame == Frame{0, 0}) {
            // Silence before the first sound is no gap, and silence at the end is never counted,
            // because a gap counts only when sound follows: 0 A 0 0 B 0 gives A B and one gap.
            inGap = !sounding.empty();
            continue;
        }
        if (inGap) gaps++;
        inGap = false;
        sounding.push_back(frame);
    }
    if (silentGaps != nullptr) *silentGaps = gaps;
    return sounding;
}

long FirstDifference(const std::vector<Frame>& actual, const std::vector<Frame>& expected) {
    auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end()) return -1;
    return static_cast<long>(a - actual.begin());
}

}  // namespace talvero::testing
