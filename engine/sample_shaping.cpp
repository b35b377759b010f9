#include "engine/sample_shaping.h"

#include <cmath>

namespace talvero {

float ShapeSample(int32_t fixedPointSample) {
    return static_cast<float>(std::sin(static_cast<double>(fixedPointSample) * kShapingFactor));
}

void ShapeSamples(const int32_t* fixedPointSamples, float* shaped, size_t count) {
    for (size_t i = 0; i < count; ++i) shaped[i] = ShapeSample(fixedPointSamples[i]);
}

}  // namespace talvero
