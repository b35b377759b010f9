#include <time.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/system_clock.h"

namespace talvero::platform {

namespace {
std::mutex sleeperLock;  // protects woken
std::condition_variable sleeperWake;
bool woken = false;
}  // namespace

void Sleep(uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal cuts nanosleep short; the rest is slept, as Sleep always sleeps the whole time.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

uint32_t TickCountMs() {
    // The monotonic clock, so that setting the wall clock never moves a wait's deadline.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);  // wraps like GetTickCount
}

void SleepUntilWoken(uint32_t limitInMs) {
    std::unique_lock hold(sleeperLock);
    // wait_for measures on the steady clock, so setting the wall clock moves no deadline either.
    sleeperWake.wait_for(hold, std::chrono::milliseconds(limitInMs), [] { return woken; });
    woken = false;
}

void WakeSleeper() {
    {
        std::lock_guard hold(sleeperLock);
        woken = true;
    }
    sleeperWake.notify_one();
}

}  // namespace talvero::platform
