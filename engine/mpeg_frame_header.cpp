/*
 * Turns four header bytes into stream properties and a frame length with bit fields, table lookups
 * and integer arithmetic. Forbidden values are turned away before a table is indexed, and the
 * caller's record is written only on success. No state is kept between calls.
 */
#include "engine/mpeg_frame_header.h"

namespace talvero {

namespace {

// Bit rates in kbit/s by bit-rate index (0 free format, 15 forbidden).
constexpr uint16_t kMpeg1BitRates[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // Layer III
};
// MPEG-2 and MPEG-2.5 (the lower sampling frequencies).
constexpr uint16_t kLowRateBitRates[2][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // Layers II and III
};
constexpr uint32_t kMpeg1SampleRates[3] = {44100, 48000, 32000};

}  // namespace

bool ReadMpegFrameHeader(const unsigned char* bytes, MpegFrameHeader* header) {
    // Eleven set bits, not twelve: MPEG-2.5 has the next bit clear.
    if (bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (bytes[1] >> 3) & 3;
    const int layerBits = (bytes[1] >> 1) & 3;
    const int bitRateIndex = bytes[2] >> 4;
    const int sampleRateIndex = (bytes[2] >> 2) & 3;
    const int padding = (bytes[2] >> 1) & 1;
    const int emphasis = bytes[3] & 3;
    // This also keeps the indexes in bounds: the tables have no entry for bit-rate index 15 or
    // sample-rate index 3.
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 15 || sampleRateIndex == 3 ||
        emphasis == 2) {
        return false;
    }
    // The field counts backwards: 3 is Layer I, 1 is Layer III.
    const int layer = 4 - layerBits;
    const bool mpeg1 = versionBits == 3;
    uint32_t sampleRate = kMpeg1SampleRates[sampleRateIndex];
    if (versionBits == 2) sampleRate /= 2;
    if (versionBits == 0) sampleRate /= 4;
    const uint32_t bitRate =
        1000u * (mpeg1 ? kMpeg1BitRates[layer - 1][bitRateIndex]
                       : kLowRateBitRates[layer == 1 ? 0 : 1][bitRateIndex]);

    uint32_t frameBytes = 0;
    if (bitRate != 0) {
        if (layer == 1) {
            frameBytes = (12 * bitRate / sampleRate + padding) * 4;
        } else {
            // A Layer III frame of the lower rates holds 576 samples, not 1152.
            const uint32_t factor = (layer == 3 && !mpeg1) ? 72 : 144;
            // MPEG-1 Layer III at 128000 bit/s and 44100 Hz: 144 * 128000 / 44100 truncates to
            // 417, or 418 with padding.
            frameBytes = factor * bitRate / sampleRate + padding;
        }
    }
    *header = MpegFrameHeader{versionBits, layer, sampleRate, bitRate, frameBytes};
    return true;
}

bool SameMpegStream(const MpegFrameHeader& a, const MpegFrameHeader& b) {
    // Bit rate and frame length are left out because they may change from frame to frame within a
    // stream.
    return a.versionBits == b.versionBits && a.layer == b.layer &&
           a.sampleRateInHz == b.sampleRateInHz;
}

}  // namespace talvero
