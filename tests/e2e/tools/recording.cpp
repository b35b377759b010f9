#include "tests/e2e/tools/recording.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace talvero::e2e {

constexpr long long kBytesPerFrame = 2 * sizeof(float);

bool LoadRecording(const std::string& base, uint32_t rateInHz, Recording& recording) {
    std::ifstream samples(base + ".f32", std::ios::binary | std::ios::ate);
    std::ifstream times(base + ".times");
    if (!samples || !times) return false;
    auto sizeInBytes = static_cast<long long>(samples.tellg());
    samples.seekg(0);
    recording.samples.resize(static_cast<size_t>(sizeInBytes / kBytesPerFrame) * 2);
    samples.read(reinterpret_cast<char*>(recording.samples.data()),
                 static_cast<std::streamsize>(recording.samples.size() * sizeof(float)));
    long long totalInBytes = 0;
    long long timeInUs = 0;
    while (times >> totalInBytes >> timeInUs) {
        recording.arrivals.emplace_back(totalInBytes / kBytesPerFrame, timeInUs);
    }
    recording.rateInHz = rateInHz;
    return !recording.arrivals.empty();
}

// A block cannot reach the recorder before the sink has mixed its last frame, but it can come
// later, so the block that came earliest against the nominal timeline fixes the timeline best.
long long Recording::FrameTimeInUs(long long frame) const {
    long long originInUs = std::numeric_limits<long long>::max();
    for (const auto& [framesReceived, timeInUs] : arrivals) {
        originInUs = std::min(originInUs, timeInUs - framesReceived * 1000000 / rateInHz);
    }
    return originInUs + frame * 1000000 / rateInHz;
}

double AsInt16Scale(float sample) {
    return static_cast<double>(sample) * 32768.0;
}

}  // namespace talvero::e2e
