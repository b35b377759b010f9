// Records the test server's sink "cap" through its monitor, in a thread of its own, with the
// host-clock time each block of frames arrived: what a listener at the sink heard, and when.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace talvero::testing {

struct HeardFrame {
    int16_t left;
    int16_t right;
    bool operator==(const HeardFrame&) const = default;
};

class MonitorRecording {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts recording at the sink's rate; false when the monitor cannot be opened.
    bool Start(uint32_t sinkRate);
    void Stop();
    ~MonitorRecording() { Stop(); }

    // The frames so far, and for each block of them the time it came.
    std::vector<HeardFrame> Frames() const;
    // The time the frame at `index` came, at block resolution (a block is 2 ms).
    Clock::time_point TimeOfFrame(size_t index) const;
    // The time the frame at `index` was played at the sink, from the sink's steady pace: the
    // recording's start is taken from the block that came earliest for its place (a block is
    // never early, but comes late whenever the recorder is held up).
    Clock::time_point TimeOnSinkClock(size_t index) const;

  private:
    void Run(void* connection);

    std::thread thread_;
    std::atomic<bool> running_{false};
    uint32_t blockFrames_ = 0;
    uint32_t sinkRate_ = 0;
    mutable std::mutex lock_;  // protects the two below
    std::vector<HeardFrame> frames_;
    std::vector<Clock::time_point> blockTimes_;
};

}  // namespace talvero::testing
