// A wake for a thread that waits in the simulation: another thread signals it; the waiter takes
// it before waiting (so a wake that came early is not lost) or is woken by it during a real wait.
// It has its own lock, apart from the state lock of the clock or the output that holds it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace talvero::sim {

class SimWake {
  public:
    // True when a wake was pending; it is taken.
    bool Take();
    // Any thread.
    void Signal();
    // Waits up to limitInMs of real time, less once signalled; takes the wake either way.
    void WaitFor(uint32_t limitInMs);

  private:
    std::mutex lock_;  // protects woken_
    std::condition_variable wake_;
    bool woken_ = false;
};

}  // namespace talvero::sim
