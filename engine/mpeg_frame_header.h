// The four bytes that start every MPEG audio frame, read without libmad: enough to tell where
// the next frame must start and whether two frames belong to the same stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvero {

struct MpegFrameHeader {
    int versionBits;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer;        // 1, 2 or 3
    uint32_t sampleRateInHz;
    uint32_t bitRateInBitsPerSecond;  // 0: free format
    // The whole frame, header included; 0 for free format, whose length only the distance to
    // the next frame tells.
    uint32_t frameBytes;
};

// Reads the header at bytes (at least 4 of them): false unless it has the sync word and no
// field holds a reserved or forbidden value.
bool ReadMpegFrameHeader(const unsigned char* bytes, MpegFrameHeader* header);

// Frames of one stream share their MPEG version, layer and sample rate.
bool SameMpegStream(const MpegFrameHeader& a, const MpegFrameHeader& b);

}  // namespace talvero
