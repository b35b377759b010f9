// Checks every shaping kernel against the C library's sine for all 2^32 fixed-point samples and
// prints the number of mismatches per kernel. Usage: verify_shaping_exhaustive [threads]
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sample_shaping.h"
#include "engine/sample_shaping_kernels.h"

namespace {

using talvero::kShapingFactor;

// One implementation under test and its mismatch count. All worker threads share the same Kernel
// objects, so the count is atomic, which also makes the type neither copyable nor movable.
struct Kernel {
    // Spelled out: compilers without parenthesised aggregate initialisation need it for emplace.
    Kernel(const char* kernelName, void (*kernelShape)(const int32_t*, float*, size_t))
        : name(kernelName), shape(kernelShape) {}

    const char* name;
    void (*shape)(const int32_t*, float*, size_t);
    std::atomic<uint64_t> mismatches{0};
};

// Blocks of one decoded frame, as the decoder hands them over.
constexpr size_t kBlockSamples = 1152;
// 2^32 does not fit in 32 bits, so sample offsets and block numbers are 64-bit throughout.
constexpr uint64_t kAllInputs = uint64_t{1} << 32;
// Blocks a thread claims at a time, about 1.18 million samples, which keeps threads from
// contending for the shared counter on every block.
constexpr uint64_t kBlocksPerJob = 1024;

// The float's bit pattern, so that comparison is exact to the last bit and tells -0.0 from +0.0,
// which == would not.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::mutex g_reportMutex;
int g_reported = 0;

// Prints the first 20 mismatches, a limit shared by all kernels and threads; later ones show up
// only in the per-kernel totals. The mutex guards the counter and keeps lines in order.
void ReportMismatch(const char* kernel, int32_t sample, float got, float expected) {
    std::lock_guard<std::mutex> lock(g_reportMutex);
    if (++g_reported > 20) return;
    std::printf("  %s: sample %ld gives %.9g (0x%08lx), reference %.9g (0x%08lx)\n", kernel,
                static_cast<long>(sample), static_cast<double>(got),
                static_cast<unsigned long>(Bits(got)), static_cast<double>(expected),
                static_cast<unsigned long>(Bits(expected)));
}

// Body of each worker thread: claims runs of blocks from nextBlock until none are left, so faster
// threads simply take more. Sample buffers are local; only the kernels' counts, the report and
// nextBlock are shared.
void CheckRange(std::deque<Kernel>& kernels, std::atomic<uint64_t>& nextBlock) {
    std::vector<int32_t> samples(kBlockSamples);
    std::vector<float> expected(kBlockSamples), got(kBlockSamples);
    // Rounded up, because 2^32 is not a multiple of 1152: 3728271 blocks, the last holding only
    // 256 samples.
    const uint64_t blockCount = (kAllInputs + kBlockSamples - 1) / kBlockSamples;
    for (;;) {
        const uint64_t firstBlock = nextBlock.fetch_add(kBlocksPerJob);
        if (firstBlock >= blockCount) return;
        const uint64_t endBlock = std::min(firstBlock + kBlocksPerJob, blockCount);
        for (uint64_t block = firstBlock; block < endBlock; ++block) {
            const uint64_t begin = block * kBlockSamples;
            const size_t count =
                static_cast<size_t>(std::min<uint64_t>(kBlockSamples, kAllInputs - begin));
            for (size_t i = 0; i < count; ++i) {
                // Walk the inputs as unsigned offsets from INT32_MIN.
                const auto sample =
                    static_cast<int32_t>(static_cast<int64_t>(begin + i) + INT32_MIN);
                samples[i] = sample;
                // The reference is computed in double and rounded to float once, then serves every
                // kernel for this block.
                expected[i] =
                    static_cast<float>(std::sin(static_cast<double>(sample) * kShapingFactor));
            }
            for (Kernel& kernel : kernels) {
                kernel.shape(samples.data(), got.data(), count);
                for (size_t i = 0; i < count; ++i) {
                    if (Bits(got[i]) != Bits(expected[i])) {
                        // Relaxed is enough: the count orders nothing else, and main reads it
                        // after joining the threads.
                        kernel.mismatches.fetch_add(1, std::memory_order_relaxed);
                        ReportMismatch(kernel.name, samples[i], got[i], expected[i]);
                    }
                }
            }
        }
    }
}

// Gives the single-sample function the signature of a block kernel, so it goes through the same
// check.
void ShapeEachAlone(const int32_t* samples, float* shaped, size_t count) {
    for (size_t i = 0; i < count; ++i)
        shaped[i] = talvero::ShapeSample(samples[i]);
}

}  // namespace

int main(int argc, char** argv) {
    const int threadCount = argc > 1 ? std::atoi(argv[1]) : 2;
    // atoi yields 0 for text that is not a number, so that ends here too.
    if (threadCount < 1) {
        std::fprintf(stderr, "usage: %s [threads]\n", argv[0]);
        return 2;
    }
    std::deque<Kernel> kernels;  // a deque: kernels hold atomics and never move
    kernels.emplace_back("ShapeSamples", talvero::ShapeSamples);
    kernels.emplace_back("ShapeSample", ShapeEachAlone);
    kernels.emplace_back("portable", talvero::shaping::ShapePortable);
#if defined(TALVERO_SHAPING_X86_64)
    kernels.emplace_back("sse2", talvero::shaping::ShapeSse2);
    // Running the AVX2 kernel on a processor without those instructions would crash the program,
    // so it joins the list only after this check.
    if (talvero::shaping::CpuHasAvx2Fma()) {
        kernels.emplace_back("avx2-fma", talvero::shaping::ShapeAvx2Fma);
    } else {
        std::printf("avx2-fma: not supported by this processor, not checked\n");
    }
#endif

    const auto start = std::chrono::steady_clock::now();
    std::atomic<uint64_t> nextBlock{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(CheckRange, std::ref(kernels), std::ref(nextBlock));
    // The threads hold references to kernels and nextBlock, and the totals below are final only
    // once all have finished.
    for (std::thread& thread : threads)
        thread.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    uint64_t total = 0;
    for (const Kernel& kernel : kernels) {
        const uint64_t mismatches = kernel.mismatches.load();
        total += mismatches;
        std::printf("%-12s %llu mismatches in %llu inputs\n", kernel.name,
                    static_cast<unsigned long long>(mismatches),
                    static_cast<unsigned long long>(kAllInputs));
    }
    std::printf("%d threads, %.1f s\n", threadCount, seconds);
    // Exit status 0 means every checked kernel matched bit for bit, 1 that some sample differed.
    return total == 0 ? 0 : 1;
}
