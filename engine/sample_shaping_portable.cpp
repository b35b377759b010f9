#include <cmath>

#include "engine/sample_shaping.h"
#include "engine/sample_shaping_constants.h"
#include "engine/sample_shaping_kernels.h"

namespace talvero::shaping {
namespace {

// x87 builds keep intermediates in 80 bits. The angle must be the double the C library call
// receives, else results near the zero crossings would follow a slightly different angle; and
// both candidate floats must really be floats before they are compared.
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
double AngleOf(int32_t fixedPointSample) {
    volatile double angle = static_cast<double>(fixedPointSample) * kShapingFactor;
    return angle;
}
float ToFloat(double value) {
    volatile float rounded = static_cast<float>(value);
    return rounded;
}
#else
double AngleOf(int32_t fixedPointSample) {
    return static_cast<double>(fixedPointSample) * kShapingFactor;
}
float ToFloat(double value) {
    return static_cast<float>(value);
}
#endif

constexpr double kSignOfParity[2] = {1.0, -1.0};

}  // namespace

float ReferenceShape(int32_t fixedPointSample) {
    return static_cast<float>(std::sin(static_cast<double>(fixedPointSample) * kShapingFactor));
}

void SettleLanes(const int32_t* fixedPointSamples, float* shaped, unsigned laneMask) {
    for (unsigned lane = 0; laneMask != 0; ++lane, laneMask >>= 1) {
        if (laneMask & 1u) shaped[lane] = ReferenceShape(fixedPointSamples[lane]);
    }
}

float ShapeOnePortable(int32_t s) {
    const uint32_t magnitude = s < 0 ? 0u - static_cast<uint32_t>(s) : static_cast<uint32_t>(s);
    if (magnitude - (kCrossingSample - kCrossingWindowSamples) < 2 * kCrossingWindowSamples)
        return ReferenceShape(s);

    const int halfTurns =
        (s > kLastSampleBelowQuarterTurn) + (s > kLastSampleBelowThreeQuarterTurns) -
        (s < -kLastSampleBelowQuarterTurn) - (s < -kLastSampleBelowThreeQuarterTurns);
    const double turns = halfTurns;
    const double reduced = (AngleOf(s) - turns * kPiHigh) - turns * kPiLow;

    // P(u) by Estrin's scheme: shorter dependency chains than Horner's, so samples overlap.
    const double* c = kSineCoefficients;
    const double u = reduced * reduced;
    const double u2 = u * u;
    const double low = c[0] + c[1] * u;
    const double middle = c[2] + c[3] * u;
    const double high = (c[4] + c[5] * u) + c[6] * u2;
    const double poly = (low + middle * u2) + high * (u2 * u2);
    const double sine = reduced * poly * kSignOfParity[halfTurns & 1];

    const double margin = std::fabs(sine) * kRelativeMargin;
    const float below = ToFloat(sine - margin);
    if (below != ToFloat(sine + margin)) return ReferenceShape(s);
    return below;
}

void ShapePortable(const int32_t* fixedPointSamples, float* shaped, size_t count) {
    for (size_t i = 0; i < count; ++i)
        shaped[i] = ShapeOnePortable(fixedPointSamples[i]);
}

}  // namespace talvero::shaping
