// Conversion of a chunk of scaled integer samples into interleaved 16-bit stereo.
#pragma once

#include <cstdint>

namespace talvero {

// Word 2i is left[i], word 2i+1 is right[i], each saturated to -32768..32767. With an odd frame
// count, frame 0 goes alone first and is limited to -32767..32767, and pairs follow from frame 1.
// Uses packed SSE2 arithmetic where the processor has it.
void ConvertChunkTo16Bit(const int32_t* left, const int32_t* right, int frames, int16_t* out);
// The same conversion one sample at a time; gives identical results on every platform.
void ConvertChunkTo16BitPlain(const int32_t* left, const int32_t* right, int frames, int16_t* out);

// Scales shaped samples (-1..1) by scale in double precision and truncates toward zero; packed
// SSE2 arithmetic where the processor has it gives the same results.
void ScaleChunk(const float* shaped, double scale, int frames, int32_t* scaled);

}  // namespace talvero
