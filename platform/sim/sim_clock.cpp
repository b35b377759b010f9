// The simulated clock behind platform/system_clock.h, and the wait that a play request ends.
#include "platform/sim/sim_clock.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/sim/sim_lock.h"
#include "platform/sim/sim_message_pump.h"
#include "platform/sim/sim_wake.h"
#include "platform/system_clock.h"

namespace talvero::sim {
namespace {

using Clock = std::chrono::steady_clock;

// One lock covers the mode, the time and the hook, so a reading never mixes two modes. The wake
// stays outside it, since SleepUntilWoken waits without holding the lock.
struct SimClock {
    SimWake sleeperWake;  // the wait of SleepUntilWoken
    SpinLock lock;        // protects everything below
    ClockMode mode = ClockMode::Virtual;
    // Goes up even on a reset, never back to 0, so that a reader holding an older value notices
    // the jump.
    uint32_t epoch = 0;
    uint32_t virtualMs = 0;
    int sleeps = 0;
    SimHook timeHook = nullptr;
    void* timeHookContext = nullptr;
    uint32_t timeHookAtMs = 0;
};

SimClock& TheClock() {
    static SimClock clock;
    return clock;
}

// Steady time has an arbitrary start, so only differences between readings mean anything.
uint64_t WallMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

}  // namespace

void ResetClock() {
    SimClock& c = TheClock();
    {
        std::lock_guard hold(c.lock);
        c.mode = ClockMode::Virtual;
        c.epoch++;
        c.virtualMs = 0;
        c.sleeps = 0;
        c.timeHook = nullptr;
    }
    // A wake left from an earlier run would make the next SleepUntilWoken return without moving
    // the clock.
    c.sleeperWake.Take();
    ResetMessagePump();
}

void SetClockMode(ClockMode mode) {
    SimClock& c = TheClock();
    std::lock_guard hold(c.lock);
    c.mode = mode;
    c.epoch++;
}

uint32_t VirtualTimeMs() {
    SimClock& c = TheClock();
    std::lock_guard hold(c.lock);
    return c.virtualMs;
}

int SleepCallCount() {
    SimClock& c = TheClock();
    std::lock_guard hold(c.lock);
    return c.sleeps;
}

// Holds one hook: a second call replaces a pending one. A time already reached fires at the next
// AdvanceClock, not here.
void CallAtVirtualTime(uint32_t atMs, SimHook hook, void* context) {
    SimClock& c = TheClock();
    std::lock_guard hold(c.lock);
    c.timeHook = hook;
    c.timeHookContext = context;
    c.timeHookAtMs = atMs;
}

ClockReading ReadClock() {
    SimClock& c = TheClock();
    std::lock_guard hold(c.lock);
    if (c.mode == ClockMode::Virtual) return {c.virtualMs, c.epoch, false};
    return {WallMs(), c.epoch, true};
}

void AdvanceClock(uint32_t ms) {
    SimClock& c = TheClock();
    std::unique_lock hold(c.lock);
    if (c.mode == ClockMode::RealTime) {
        hold.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // Time moves in one step: from 40 by 20, a hook set for 50 runs with the clock at 60.
    c.virtualMs += ms;
    if (c.timeHook != nullptr && c.virtualMs >= c.timeHookAtMs) {
        // Cleared before the call and run unlocked, so the hook can read the clock or set another
        // hook without deadlock.
        SimHook hook = std::exchange(c.timeHook, nullptr);
        void* context = c.timeHookContext;
        hold.unlock();
        hook(context);
    }
}

}  // namespace talvero::sim

namespace talvero::platform {

void Sleep(uint32_t milliseconds) {
    {
        sim::SimClock& c = sim::TheClock();
        std::lock_guard hold(c.lock);
        // Counted here, not in AdvanceClock, which SleepUntilWoken also uses.
        c.sleeps++;
    }
    sim::AdvanceClock(milliseconds);
}

uint32_t TickCountMs() {
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(sim::ReadClock().nowMs);
}

void SleepUntilWoken(uint32_t limitInMs) {
    sim::SimWake& wake = sim::TheClock().sleeperWake;
    if (wake.Take()) return;
    if (!sim::ReadClock().realTime) {
        // The whole limit passes even if the hook wakes the sleeper meanwhile; that wake ends the
        // next call.
        sim::AdvanceClock(limitInMs);
        return;
    }
    wake.WaitFor(limitInMs);
}

void WakeSleeper() {
    sim::TheClock().sleeperWake.Signal();
}

}  // namespace talvero::platform
