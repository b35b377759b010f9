#include "engine/pcm_conversion.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvero {

namespace {

int16_t Saturate(int32_t value, int32_t lowest) {
    return static_cast<int16_t>(std::clamp(value, lowest, int32_t{32767}));
}

}  // namespace

void ConvertChunkTo16BitPlain(const int32_t* left, const int32_t* right, int frames, int16_t* out) {
    int first = 0;
    if (frames % 2 != 0) {
        out[0] = Saturate(left[0], -32767);
        out[1] = Saturate(right[0], -32767);
        first = 1;
    }
    for (int i = first; i < frames; ++i) {
        out[2 * i] = Saturate(left[i], -32768);
        out[2 * i + 1] = Saturate(right[i], -32768);
    }
}

void ConvertChunkTo16Bit(const int32_t* left, const int32_t* right, int frames, int16_t* out) {
#if defined(__SSE2__)
    int i = 0;
    if (frames % 2 != 0) {
        out[0] = Saturate(left[0], -32767);
        out[1] = Saturate(right[0], -32767);
        i = 1;
    }
    // Four frames per step: interleave left and right, then pack with signed saturation.
    for (; i + 4 <= frames; i += 4) {
        __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i));
        __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i));
        __m128i low = _mm_unpacklo_epi32(l, r);
        __m128i high = _mm_unpackhi_epi32(l, r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_packs_epi32(low, high));
    }
    // The pair left over, if any.
    for (; i < frames; ++i) {
        out[2 * i] = Saturate(left[i], -32768);
        out[2 * i + 1] = Saturate(right[i], -32768);
    }
#else
    ConvertChunkTo16BitPlain(left, right, frames, out);
#endif
}

void ScaleChunk(const float* shaped, double scale, int frames, int32_t* scaled) {
    int i = 0;
#if defined(__SSE2__)
    // Four samples per step, with the scalar loop's exact steps: widening to double is exact,
    // the product is the same IEEE multiplication, and cvttpd truncates toward zero as the cast
    // does (shaped samples lie in -1..1, so every product fits).
    const __m128d factor = _mm_set1_pd(scale);
    for (; i + 4 <= frames; i += 4) {
        __m128 four = _mm_loadu_ps(shaped + i);
        __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(four), factor));
        __m128i high =
            _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(four, four)), factor));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scaled + i), _mm_unpacklo_epi64(low, high));
    }
#endif
    for (; i < frames; ++i) {
        scaled[i] = static_cast<int32_t>(static_cast<double>(shaped[i]) * scale);
    }
}

}  // namespace talvero
