// The sine curve every decoded sample passes through on its way to the queues.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvero {

// Radians per fixed-point step: a full-scale sample (2^28) becomes sin(0.7729704651147127).
constexpr double kShapingFactor = 2.8795393746894325e-9;

// sin(sample x kShapingFactor) in double precision, rounded to the nearest float.
float ShapeSample(int32_t fixedPointSample);
// Shapes count samples; gives exactly what ShapeSample gives for each.
void ShapeSamples(const int32_t* fixedPointSamples, float* shaped, size_t count);

}  // namespace talvero
