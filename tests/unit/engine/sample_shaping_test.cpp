#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sample_shaping.h"
#include "engine/sample_shaping_kernels.h"

namespace talvero {
namespace {

struct ShapingCase {
    int64_t fixedPoint;
    float expected;
};

TEST(SampleShaping, MapsFixedPointThroughTheSineCurve) {
    const ShapingCase cases[] = {
        {0, 0.0f},
        {1 << 28, 0.6982647f},
        {-(1 << 28), -0.6982647f},
        {1 << 27, 0.3769352f},
        {1 << 29, 0.9996911f},
        {1 << 30, 0.0496903f},
        {2147483647, -0.0992579f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixedPoint);
        EXPECT_NEAR(ShapeSample(static_cast<int32_t>(c.fixedPoint)), c.expected, 5e-8);
    }
}

TEST(SampleShaping, BlockShapingEqualsTheCorrectlyRoundedSine) {
    // Spread over the whole input range, with the full-scale region sampled densely.
    std::vector<int32_t> inputs;
    for (int64_t s = INT32_MIN; s <= INT32_MAX; s += 104729)
        inputs.push_back(static_cast<int32_t>(s));
    for (int32_t s = -(1 << 28); s <= (1 << 28); s += 977)
        inputs.push_back(s);
    inputs.push_back(INT32_MIN);
    inputs.push_back(INT32_MAX);
    std::vector<float> shaped(inputs.size());
    ShapeSamples(inputs.data(), shaped.data(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        float reference =
            static_cast<float>(std::sin(static_cast<double>(inputs[i]) * 2.8795393746894325e-9));
        ASSERT_EQ(shaped[i], reference) << "sample " << inputs[i];
        ASSERT_EQ(ShapeSample(inputs[i]), reference) << "sample " << inputs[i];
    }
}

float Reference(int32_t sample) {
    return static_cast<float>(std::sin(static_cast<double>(sample) * 2.8795393746894325e-9));
}

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Kernel {
    const char* name;
    void (*shape)(const int32_t*, float*, size_t);
};

std::vector<Kernel> KernelsThisProcessorRuns() {
    std::vector<Kernel> kernels = {
        {"ShapeSamples", ShapeSamples},
        {"ShapeSample",
         [](const int32_t* in, float* out, size_t n) {
             for (size_t i = 0; i < n; ++i)
                 out[i] = ShapeSample(in[i]);
         }},
        {"portable", shaping::ShapePortable},
    };
#if defined(TALVERO_SHAPING_X86_64)
    kernels.push_back({"sse2", shaping::ShapeSse2});
    if (shaping::CpuHasAvx2Fma()) kernels.push_back({"avx2-fma", shaping::ShapeAvx2Fma});
#endif
    return kernels;
}

// Inputs whose sine lies so close to halfway between two floats that the fast approximation alone
// rounds them to the neighbouring float: the kernels must notice and ask the library sine. Each is
// placed in every lane of the vector steps and in the scalar tail, in blocks of every length up to
// two steps of eight plus a tail; the slot past the block must stay untouched.
TEST(SampleShaping, EveryKernelSettlesNearHalfwayInputsInEveryLaneAndTheTail) {
    const int32_t nearHalfway[] = {798145,     -837509,     5051588,    -6156318,  9585605,
                                   -21760531,  23681262,    -135652746, 153659123, 244025534,
                                   -519906074, -2041299290, -2147147920};
    const float guard = -7.0f;
    for (const Kernel& kernel : KernelsThisProcessorRuns()) {
        SCOPED_TRACE(kernel.name);
        for (int32_t hard : nearHalfway) {
            for (size_t length = 1; length <= 19; ++length) {
                for (size_t position = 0; position < length; ++position) {
                    std::vector<int32_t> samples(length);
                    for (size_t i = 0; i < length; ++i)
                        samples[i] = static_cast<int32_t>(i * 40000037) - (1 << 28);
                    samples[position] = hard;
                    std::vector<float> shaped(length + 1, guard);
                    kernel.shape(samples.data(), shaped.data(), length);
                    for (size_t i = 0; i < length; ++i) {
                        ASSERT_EQ(Bits(shaped[i]), Bits(Reference(samples[i])))
                            << "sample " << samples[i] << " at " << i << " of " << length;
                    }
                    ASSERT_EQ(shaped[length], guard) << "wrote past a block of " << length;
                }
            }
        }
    }
}

}  // namespace
}  // namespace talvero
