// What a file must sound like, computed with libmad directly and none of the player's code:
// every frame libmad decodes from the file's bytes (plus the zero guard libmad needs after
// them), each sample through the sine curve, scaled to 16 bits and truncated. One-channel
// files play the same samples on both channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvero::testing {

struct ReferenceSound {
    uint32_t firstSampleRate = 0;  // of the first decoded frame header
    uint32_t firstBitRate = 0;
    std::vector<int16_t> samples;      // interleaved left/right
    int skippedFrames = 0;             // recoverable errors inside the file's bytes
    std::vector<size_t> frameOffsets;  // where each decoded frame starts in the file
};

ReferenceSound DecodeReference(const std::vector<unsigned char>& fileBytes);

std::vector<unsigned char> ReadFixture(const std::string& name);
std::string FixturePath(const std::string& name);

}  // namespace talvero::testing
