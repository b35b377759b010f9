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

struct ShapedQuad {
    __m128 floats;       // the four results
    unsigned unsettled;  // bit per lane whose float the C library must decide
};

TALVERO_AVX2_FMA inline __m256d MulAdd(__m256d a, __m256d b, double c) {
    return _mm256_fmadd_pd(a, b, _mm256_set1_pd(c));
}

// The SSE2 kernel's arithmetic with fused steps. Those are exact (the reduction by kPiHigh) or
// only more accurate than the separate ones, so the same error bound holds.
TALVERO_AVX2_FMA inline ShapedQuad ShapeQuad(__m128i samples) {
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
    const __m256d high = _mm256_fmadd_pd(u2, _mm256_set1_pd(c[6]), MulAdd(u, _mm256_set1_pd(c[5]), c[4]));
    const __m256d poly = _mm256_fmadd_pd(high, _mm256_mul_pd(u2, u2), _mm256_fmadd_pd(middle, u2, low));
    // An odd number of half turns flips the sign: move the parity bit into the sign bit.
    const __m256d flip = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(shifted), 63));
    const __m256d sine = _mm256_xor_pd(_mm256_mul_pd(reduced, poly), flip);

    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d margin =
        _mm256_fmadd_pd(_mm256_andnot_pd(signBit, sine), _mm256_set1_pd(kRelativeMargin),
                        _mm256_mul_pd(_mm256_andnot_pd(signBit, turns), _mm256_set1_pd(kMarginPerHalfTurn)));
    const __m128 below = _mm256_cvtpd_ps(_mm256_sub_pd(sine, margin));
    const __m128 above = _mm256_cvtpd_ps(_mm256_add_pd(sine, margin));
    return {below, static_cast<unsigned>(_mm_movemask_ps(_mm_cmpneq_ps(below, above)))};
}

}  // namespace

bool CpuHasAvx2Fma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

TALVERO_AVX2_FMA void ShapeAvx2Fma(const int32_t* fixedPointSamples, float* shaped, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const auto* samples = reinterpret_cast<const __m128i*>(fixedPointSamples + i);
        const ShapedQuad first = ShapeQuad(_mm_loadu_si128(samples));
        const ShapedQuad second = ShapeQuad(_mm_loadu_si128(samples + 1));
        _mm_storeu_ps(shaped + i, first.floats);
        _mm_storeu_ps(shaped + i + 4, second.floats);
        const unsigned unsettled = first.unsettled | (second.unsettled << 4);
        if (unsettled != 0) SettleLanes(fixedPointSamples + i, shaped + i, unsettled);
    }
    for (; i + 4 <= count; i += 4) {
        const auto* samples = reinterpret_cast<const __m128i*>(fixedPointSamples + i);
        const ShapedQuad quad = ShapeQuad(_mm_loadu_si128(samples));
        _mm_storeu_ps(shaped + i, quad.floats);
        if (quad.unsettled != 0) SettleLanes(fixedPointSamples + i, shaped + i, quad.unsettled);
    }
    ShapePortable(fixedPointSamples + i, shaped + i, count - i);
}

}  // namespace talvero::shaping

#endif
