// The lock of the simulated platform's state. The state is touched on every 1 ms step of the
// virtual clock, and tests look at it from other threads only now and then, for moments: a lock
// that costs two atomic operations when free keeps those steps cheap.
#pragma once

#include <atomic>
#include <thread>

namespace talvero::sim {

class SpinLock {
  public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    void unlock() { held_.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> held_{false};
};

}  // namespace talvero::sim
