// Time per sample of the plain library sine and of each shaping kernel, one decoded frame
// (1152 samples) per call as the decoder delivers them. Run by hand: shaping_benchmark
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/sample_shaping.h"
#include "engine/sample_shaping_kernels.h"

namespace {

using ShapeFunction = void (*)(const int32_t*, float*, size_t);

constexpr size_t kFrameSamples = 1152;
constexpr size_t kFrameCount = 64;  // about 290 KiB of input: stays in the cache like a frame does
constexpr double kFullScale = 268435456.0;  // 1.0 in libmad's fixed point

// Music-like input: a few drifting partials and some noise, mostly within full scale, with loud
// passages that overshoot it by up to a third, as decoded loud masters do.
std::vector<int32_t> MusicLikeSamples() {
    std::mt19937 random(20240521);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<int32_t> samples(kFrameSamples * kFrameCount);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        const double loudness = 0.75 + 0.55 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
        const double value =
            loudness * (0.45 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                        0.30 * std::sin(2.0 * std::numbers::pi * 331.0 * t + 1.0) +
                        0.15 * std::sin(2.0 * std::numbers::pi * 1870.0 * t + 2.0)) +
            noise(random);
        samples[i] = static_cast<int32_t>(value * kFullScale);
    }
    return samples;
}

// Every 32-bit value equally likely: the far folds of the curve and both zero crossings.
std::vector<int32_t> FullRangeSamples() {
    std::mt19937 random(7);
    std::vector<int32_t> samples(kFrameSamples * kFrameCount);
    for (int32_t& sample : samples)
        sample = static_cast<int32_t>(random());
    return samples;
}

// What ShapeSamples did before the kernels: one library sine per sample.
void ShapeWithLibrarySine(const int32_t* samples, float* shaped, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        shaped[i] =
            static_cast<float>(std::sin(static_cast<double>(samples[i]) * talvero::kShapingFactor));
    }
}

void RunShaping(benchmark::State& state, ShapeFunction shape, const std::vector<int32_t>* samples) {
    std::vector<float> shaped(samples->size());
    size_t frame = 0;
    for (auto _ : state) {
        const size_t offset = frame * kFrameSamples;
        shape(samples->data() + offset, shaped.data() + offset, kFrameSamples);
        benchmark::DoNotOptimize(shaped.data() + offset);
        benchmark::ClobberMemory();
        frame = (frame + 1) % kFrameCount;
    }
    const auto samplesShaped = static_cast<double>(state.iterations() * kFrameSamples);
    state.SetItemsProcessed(static_cast<int64_t>(samplesShaped));
    state.counters["time_per_sample"] = benchmark::Counter(
        samplesShaped, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<int32_t> music = MusicLikeSamples();
    static const std::vector<int32_t> fullRange = FullRangeSamples();
    struct Candidate {
        const char* name;
        ShapeFunction shape;
    };
    std::vector<Candidate> candidates = {
        {"library_sine", ShapeWithLibrarySine},
        {"ShapeSamples", talvero::ShapeSamples},
        {"portable", talvero::shaping::ShapePortable},
#if defined(TALVERO_SHAPING_X86_64)
        {"sse2", talvero::shaping::ShapeSse2},
#endif
    };
#if defined(TALVERO_SHAPING_X86_64)
    if (talvero::shaping::CpuHasAvx2Fma())
        candidates.push_back({"avx2_fma", talvero::shaping::ShapeAvx2Fma});
#endif
    for (const Candidate& candidate : candidates) {
        benchmark::RegisterBenchmark((std::string(candidate.name) + "/music").c_str(), RunShaping,
                                     candidate.shape, &music);
        benchmark::RegisterBenchmark((std::string(candidate.name) + "/full_range").c_str(),
                                     RunShaping, candidate.shape, &fullRange);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
