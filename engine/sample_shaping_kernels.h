// The kernels behind ShapeSamples. Each gives exactly ReferenceShape's value for every input; the
// vector ones are only faster. Exposed for the exhaustive check and the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvero::shaping {

// sin(sample x kShapingFactor) through the C library, rounded to float: the definition.
float ReferenceShape(int32_t fixedPointSample);
// Overwrites each shaped[lane] whose bit is set in laneMask with ReferenceShape of that lane.
void SettleLanes(const int32_t* fixedPointSamples, float* shaped, unsigned laneMask);

// Plain C++, any platform.
float ShapeOnePortable(int32_t fixedPointSample);
void ShapePortable(const int32_t* fixedPointSamples, float* shaped, size_t count);

#if defined(__x86_64__)
#define TALVERO_SHAPING_X86_64 1
// SSE2: every x86-64 processor has it.
void ShapeSse2(const int32_t* fixedPointSamples, float* shaped, size_t count);
// AVX2 with FMA: call only when CpuHasAvx2Fma() says so.
bool CpuHasAvx2Fma();
void ShapeAvx2Fma(const int32_t* fixedPointSamples, float* shaped, size_t count);
#endif

}  // namespace talvero::shaping
