/*
 * A mutex-guarded flag holds the pending wake, so several signals before one take count as a
 * single wake.
 */
#include "platform/sim/sim_wake.h"

#include <chrono>
#include <utility>

namespace talvero::sim {

bool SimWake::Take() {
    std::lock_guard hold(lock_);
    return std::exchange(woken_, false);
}

void SimWake::Signal() {
    {
        std::lock_guard hold(lock_);
        woken_ = true;
    }
    wake_.notify_all();
}

void SimWake::WaitFor(uint32_t limitInMs) {
    std::unique_lock hold(lock_);
    // The flag is tested before sleeping, so an earlier Signal ends the wait at once; a spurious
    // wakeup does not.
    wake_.wait_for(hold, std::chrono::milliseconds(limitInMs), [this] { return woken_; });
    woken_ = false;
}

}  // namespace talvero::sim
