// Lane tests shared by the x86-64 kernels, on four 32-bit lanes (SSE2).
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/sample_shaping_constants.h"

namespace talvero::shaping {

// All ones in the lanes where lane - first, taken unsigned, is below width: two's complement
// wraps the range onto the bottom of the signed order, where one signed compare finds it.
inline __m128i InRange(__m128i lanes, uint32_t first, uint32_t width) {
    const __m128i biased =
        _mm_add_epi32(lanes, _mm_set1_epi32(static_cast<int32_t>(0x80000000u - first)));
    return _mm_cmplt_epi32(biased, _mm_set1_epi32(static_cast<int32_t>(0x80000000u + width)));
}

// Given the low 32 bits of four doubles: all ones where the double lies within kMarginInUlps of a
// float rounding midpoint.
inline __m128i NearHalfway(__m128i lowWords) {
    const __m128i dropped =
        _mm_and_si128(lowWords, _mm_set1_epi32(static_cast<int32_t>(kDroppedBits)));
    return InRange(dropped, kHalfwayBits - kMarginInUlps, 2 * kMarginInUlps);
}

// All ones for the samples in the window around the zero crossings at +-pi.
inline __m128i NearCrossing(__m128i samples) {
    const __m128i sign = _mm_srai_epi32(samples, 31);
    const __m128i magnitude =
        _mm_sub_epi32(_mm_xor_si128(samples, sign), sign);  // 2^31 stays 2^31, unsigned
    return InRange(magnitude, kCrossingSample - kCrossingWindowSamples, 2 * kCrossingWindowSamples);
}

}  // namespace talvero::shaping
