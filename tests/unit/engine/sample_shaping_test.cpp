#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/sample_shaping.h"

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
    for (int64_t s = INT32_MIN; s <= INT32_MAX; s += 104729) inputs.push_back(static_cast<int32_t>(s));
    for (int32_t s = -(1 << 28); s <= (1 << 28); s += 977) inputs.push_back(s);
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

}  // namespace
}  // namespace talvero
