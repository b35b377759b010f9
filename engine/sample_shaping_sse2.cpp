// Four samples a step, as two lanes of doubles twice; SSE2 has no fused multiply-add.
#include "engine/sample_shaping_kernels.h"

#if defined(TALVERO_SHAPING_X86_64)

#include <emmintrin.h>

#include "engine/sample_shaping.h"
#include "engine/sample_shaping_constants.h"
#include "engine/sample_shaping_x86.h"

namespace talvero::shaping {
namespace {

// Shapes samples into the floats ReferenceShape gives, mostly without calling the C library. Each
// step takes four approximate sines from SineOfPair, stores them as floats, then tests doubles and
// samples for lanes where the approximation might round differently. SettleLanes overwrites just
// those, and ShapePortable takes the leftover samples.
inline __m128d MulAdd(__m128d a, __m128d b, double c) {
    return _mm_add_pd(_mm_mul_pd(a, b), _mm_set1_pd(c));
}

// The portable kernel's sine, lane for lane, but with the turns rounded through kRoundingShift.
inline __m128d SineOfPair(__m128i samples) {
    const __m128d sample = _mm_cvtepi32_pd(samples);
    const __m128d angle = _mm_mul_pd(sample, _mm_set1_pd(kShapingFactor));
    // Near kRoundingShift a double's last place is worth 1, so the sum rounds to a whole number.
    // Sample 2^30 gives about 0.984 half turns, so turns is 1, reduced about -0.0497 and the
    // flipped result about 0.0497.
    const __m128d shifted = MulAdd(sample, _mm_set1_pd(kHalfTurnsPerStep), kRoundingShift);
    const __m128d turns = _mm_sub_pd(shifted, _mm_set1_pd(kRoundingShift));
    __m128d reduced = _mm_sub_pd(angle, _mm_mul_pd(turns, _mm_set1_pd(kPiHigh)));
    reduced = _mm_sub_pd(reduced, _mm_mul_pd(turns, _mm_set1_pd(kPiLow)));

    const double* c = kSineCoefficients;
    const __m128d u = _mm_mul_pd(reduced, reduced);
    const __m128d u2 = _mm_mul_pd(u, u);
    const __m128d low = MulAdd(u, _mm_set1_pd(c[1]), c[0]);
    const __m128d middle = MulAdd(u, _mm_set1_pd(c[3]), c[2]);
    const __m128d high =
        _mm_add_pd(MulAdd(u, _mm_set1_pd(c[5]), c[4]), _mm_mul_pd(u2, _mm_set1_pd(c[6])));
    const __m128d poly =
        _mm_add_pd(_mm_add_pd(low, _mm_mul_pd(middle, u2)), _mm_mul_pd(high, _mm_mul_pd(u2, u2)));
    // An odd number of half turns flips the sign: move the parity bit into the sign bit.
    const __m128d flip = _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(shifted), 63));
    return _mm_xor_pd(_mm_mul_pd(reduced, poly), flip);
}

}  // namespace

void ShapeSse2(const int32_t* fixedPointSamples, float* shaped, size_t count) {
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i samples =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(fixedPointSamples + i));
        const __m128d first = SineOfPair(samples);
        // SineOfPair converts the low two lanes only, so samples 2 and 3 are moved down first.
        const __m128d second = SineOfPair(_mm_shuffle_epi32(samples, _MM_SHUFFLE(3, 2, 3, 2)));
        _mm_storeu_ps(shaped + i, _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second)));
        // The bits that rounding drops all lie in each double's low word; gathered in sample
        // order, they make mask bit n stand for sample n.
        const __m128i lowWords = _mm_castps_si128(
            _mm_shuffle_ps(_mm_castpd_ps(first), _mm_castpd_ps(second), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i unsettled = _mm_or_si128(NearHalfway(lowWords), NearCrossing(samples));
        const int laneMask = _mm_movemask_ps(_mm_castsi128_ps(unsettled));
        if (laneMask != 0)
            SettleLanes(fixedPointSamples + i, shaped + i, static_cast<unsigned>(laneMask));
    }
    // Zero to three samples remain: a count of 10 leaves 2.
    ShapePortable(fixedPointSamples + i, shaped + i, count - i);
}

}  // namespace talvero::shaping

#endif
