// A recording of the sound server's null sink: 32-bit float stereo frames as the sink mixed
// them, and the host-clock times at which its blocks reached the recorder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace talvero::e2e {

struct Recording {
    std::vector<float> samples;  // interleaved left/right
    // (frames received so far, microseconds since 1970) for every block that arrived.
    std::vector<std::pair<long long, long long>> arrivals;
    uint32_t rateInHz = 0;

    size_t FrameCount() const { return samples.size() / 2; }
    // When frame `frame` passed through the sink, on the host's clock, in microseconds.
    long long FrameTimeInUs(long long frame) const;
};

// Reads RECORDING.f32 and RECORDING.times (written by talvero_e2e_stamp); false when unreadable.
bool LoadRecording(const std::string& base, uint32_t rateInHz, Recording& recording);

// A float sample as a 16-bit value: Wine's mixer turns each 16-bit sample s into s / 32768.
double AsInt16Scale(float sample);

}  // namespace talvero::e2e
