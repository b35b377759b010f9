// Eight samples a step, as four lanes of doubles twice, with fused multiply-adds. Compiled for
// AVX2 through function attributes only, so nothing else in this file needs the instructions.
#include "engine/sample_shaping_kernels.h"

#if defined(TALVERO_SHAPING_X86_64)

#include <immintrin.h>

#include "engine/sample_shaping.h"
#include "engine/sample_shaping_constants.h"

#define TALVERO_AVX2_FMA __attribute__((target("avx2,fma")))

namespace talvero::shaping {
namespace {

TALVERO_AVX2_FMA inline __m256d MulAdd(__m256d a, __m256d b, double c) {
    return _mm256_fmadd_pd(a, b, _mm256_set1_pd(c));
}

// The SSE2 kernel's sine with fused steps. Those are exact (the reduction by kPiHigh) or only
// more accurate than the separate ones, so the same error bound holds.
TALVERO_AVX2_FMA inline __m256d SineOfQuad(__m128i samples) {
    const __m256d sample = _mm256_cvtepi32_pd(samples);
    const __m256d angle = _mm256_mul_pd(sample, _mm256_set1_pd(kShapingFactor));
    const __m256d shifted = MulAdd(sample, _mm256_set1_pd(kHalfTurnsPerStep), kRoundingShift);
    const __m256d turns = _mm256_sub_pd(shifted, _mm256_set1_pd(kRoundingShift));
    __m256d reduced = _mm256_fnmadd_pd(turns, _mm256_set1_pd(kPiHigh), angle);
    reduced = _mm256_fnmadd_pd(turns, _mm256_set1_pd(kPiLow), reduced);

    const double* c = kSineCoefficients;
    const __m256d u = _mm256_mul_pd(reduced, reduced);
    const __m256d u2 = _mm256_mul_pd(u, u);
    const __m256d low = MulAdd(u, _mm256_set1_pd(c[1]), c[0]);
    const __m256d middle = MulAdd(u, _mm256_set1_pd(c[3]), c[2]);
    const __m256d high =
        _mm256_fmadd_pd(u2, _mm256_set1_pd(c[6]), MulAdd(u, _mm256_set1_pd(c[5]), c[4]));
    const __m256d poly =
        _mm256_fmadd_pd(high, _mm256_mul_pd(u2, u2), _mm256_fmadd_pd(middle, u2, low));
    // An odd number of half turns flips the sign: move the parity bit into the sign bit.
    const __m256d flip = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(shifted), 63));
    return _mm256_xor_pd(_mm256_mul_pd(reduced, poly), flip);
}

// The lane tests of sample_shaping_x86.h, eight lanes wide.
TALVERO_AVX2_FMA inline __m256i InRange(__m256i lanes, uint32_t first, uint32_t width) {
    const __m256i biased =
        _mm256_add_epi32(lanes, _mm256_set1_epi32(static_cast<int32_t>(0x80000000u - first)));
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(0x80000000u + width)), biased);
}

TALVERO_AVX2_FMA inline __m256i NearHalfway(__m256d first, __m256d second) {
    // Low words of first and second, interleaved per 128-bit half, then put back in order.
    const __m256 interleaved = _mm256_shuffle_ps(_mm256_castpd_ps(first), _mm256_castpd_ps(second),
                                                 _MM_SHUFFLE(2, 0, 2, 0));
    const __m256i lowWords = _mm256_castpd_si256(
        _mm256_permute4x64_pd(_mm256_castps_pd(interleaved), _MM_SHUFFLE(3, 1, 2, 0)));
    const __m256i dropped =
        _mm256_and_si256(lowWords, _mm256_set1_epi32(static_cast<int32_t>(kDroppedBits)));
    return InRange(dropped, kHalfwayBits - kMarginInUlps, 2 * kMarginInUlps);
}

TALVERO_AVX2_FMA inline __m256i NearCrossing(__m256i samples) {
    // The magnitude of -2^31 is 2^31, read unsigned.
    return InRange(_mm256_abs_epi32(samples), kCrossingSample - kCrossingWindowSamples,
                   2 * kCrossingWindowSamples);
}

}  // namespace

bool CpuHasAvx2Fma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

TALVERO_AVX2_FMA void ShapeAvx2Fma(const int32_t* fixedPointSamples, float* shaped, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i samples =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fixedPointSamples + i));
        const __m256d first = SineOfQuad(_mm256_castsi256_si128(samples));
        const __m256d second = SineOfQuad(_mm256_extracti128_si256(samples, 1));
        _mm_storeu_ps(shaped + i, _mm256_cvtpd_ps(first));
        _mm_storeu_ps(shaped + i + 4, _mm256_cvtpd_ps(second));
        const __m256i unsettled =
            _mm256_or_si256(NearHalfway(first, second), NearCrossing(samples));
        const int laneMask = _mm256_movemask_ps(_mm256_castsi256_ps(unsettled));
        if (laneMask != 0)
            SettleLanes(fixedPointSamples + i, shaped + i, static_cast<unsigned>(laneMask));
    }
    // Frames hold a multiple of eight samples; a shorter rest goes four at a time.
    ShapeSse2(fixedPointSamples + i, shaped + i, count - i);
}

}  // namespace talvero::shaping

#endif
