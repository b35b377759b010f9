// Constants shared by every shaping kernel, so that all of them compute the same approximation.
#pragma once

#include <cstdint>

namespace talvero::shaping {

// The angle is reduced by whole half turns: angle = turns * pi + reduced, |reduced| <= pi/2,
// and sin(angle) = (-1)^turns * sin(reduced). Angles stay within +-6.19 rad, so |turns| <= 2.
// pi split in two: turns * kPiHigh is exact for |turns| <= 2 and so is angle - turns * kPiHigh.
constexpr double kPiHigh = 0x1.921fb54442d18p+1;
constexpr double kPiLow = 0x1.1a62633145c07p-53;

// The vector kernels find the turns as round(sample * kShapingFactor / pi): adding kRoundingShift
// rounds to a whole number and leaves it in the low mantissa bits, the lowest being its parity.
constexpr double kHalfTurnsPerStep = 0x1.f7e5fd8ffa302p-31;  // kShapingFactor / pi
constexpr double kRoundingShift = 0x1.8p52;
// The portable kernel compares the sample with the last samples before pi/2 and 3pi/2 instead,
// which needs no rounding mode and no branch.
constexpr int32_t kLastSampleBelowQuarterTurn = 545502638;
constexpr int32_t kLastSampleBelowThreeQuarterTurns = 1636507915;

// sin(r) = r * P(r^2) on |r| <= 1.5708, P of degree 6 (a Chebyshev fit): relative error below
// 2^-43.5, rounding in the evaluation adds at most about 2^-49. Lowest degree first.
constexpr double kSineCoefficients[7] = {
    0x1.ffffffffffe3ap-1,  -0x1.5555555543bdcp-3,  0x1.11111109eef52p-7,  -0x1.a019fd48e8d66p-13,
    0x1.71dcf81e58292p-19, -0x1.ae0448651caedp-26, 0x1.52e5700a3f622p-33,
};

// Deciding the float. The approximation and the C library's sine (within about 1 ulp of a
// double) differ by less than 2^-43 of the result. If no float rounding midpoint lies within
// 2^-40 of the result around the approximation, the library's sine rounds to the same float;
// otherwise the library decides.
constexpr double kRelativeMargin = 0x1p-40;
// The same test on the bits of a double: rounding to float drops the low 29 mantissa bits, the
// midpoint is 1 followed by 28 zeros, and 2^13 units of the last place are at least 2^-40 of the
// value.
constexpr uint32_t kDroppedBits = 0x1fffffff;
constexpr uint32_t kHalfwayBits = 0x10000000;
constexpr uint32_t kMarginInUlps = 0x2000;

// Near the zero crossings at +-pi the sine is a small difference of nearly equal numbers, and
// some C libraries (the x87 fsin instruction, with its 66-bit pi) are off there by some 1e-20,
// far more than 2^-43 of a result below about 1e-7. Samples within this window of the crossing
// (results below about 1.2e-5) are left to the library.
constexpr uint32_t kCrossingSample = 1091007336;  // pi / kShapingFactor, rounded
constexpr uint32_t kCrossingWindowSamples = 4096;

}  // namespace talvero::shaping
