#include "engine/sample_shaping.h"

#include "engine/sample_shaping_kernels.h"

namespace talvero {
namespace {

using ShapingKernel = void (*)(const int32_t*, float*, size_t);

ShapingKernel FastestKernel() {
#if defined(TALVERO_SHAPING_X86_64)
    return shaping::CpuHasAvx2Fma() ? shaping::ShapeAvx2Fma : shaping::ShapeSse2;
#else
    return shaping::ShapePortable;
#endif
}

}  // namespace

float ShapeSample(int32_t fixedPointSample) {
    return shaping::ShapeOnePortable(fixedPointSample);
}

void ShapeSamples(const int32_t* fixedPointSamples, float* shaped, size_t count) {
    // Chosen once, on first use; the initialisation of a local static is thread-safe.
    static const ShapingKernel kernel = FastestKernel();
    kernel(fixedPointSamples, shaped, count);
}

}  // namespace talvero
