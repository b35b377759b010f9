// The player thread's loop on a real thread, as the program runs it, but one that a test can end.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace talvero::testing {

class PlayerThreadRunner {
  public:
    // Polls for play requests every pollInMs (through the clock seam, so the simulated device's
    // clock mode decides whether it really sleeps).
    explicit PlayerThreadRunner(uint32_t pollInMs);
    // Ends the loop after the poll under way and waits for the thread.
    ~PlayerThreadRunner();
    PlayerThreadRunner(const PlayerThreadRunner&) = delete;
    PlayerThreadRunner& operator=(const PlayerThreadRunner&) = delete;

  private:
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace talvero::testing
