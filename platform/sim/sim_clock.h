// The simulated clock and the player thread's simulated message queue, for tests and the render
// tool; they implement platform/system_clock.h and platform/message_pump.h.
//
// In virtual mode time moves only when the player sleeps or waits (Sleep, SleepUntilWoken, a
// simulated sound output's wait), by exactly the time asked for, so a run takes no real time and
// every run is the same. In real-time mode Sleep really sleeps and the tick count follows the
// wall clock. A simulated sound output follows whichever time the clock keeps.
#pragma once

#include <cstdint>

#include "platform/message_pump.h"

namespace talvero::sim {

enum class ClockMode { Virtual, RealTime };

// Virtual mode at time 0, no hook, no message (ResetMessageQueue), counters at 0, no wake pending.
void ResetClock();
void ResetMessageQueue();

void SetClockMode(ClockMode mode);
uint32_t VirtualTimeMs();
// Calls of Sleep since the last reset.
int SleepCallCount();

// Test hook, called once, on the thread that moves the virtual clock and outside every lock of
// the simulation, when the clock reaches atMs.
using SimHook = void (*)(void* context);
void CallAtVirtualTime(uint32_t atMs, SimHook hook, void* context);

// Messages for the player thread's pump.
void PostThreadMessageToPlayer(const platform::MessageRecord& message);
int DispatchedMessageCount();

// ---- For the simulated sound outputs.

// The time a simulated output follows: milliseconds of virtual time, or of the wall clock in
// real-time mode. `epoch` changes with every change of mode (and reset), when the count may jump:
// an output then takes the new count as its starting point.
struct ClockReading {
    uint64_t nowMs;
    uint32_t epoch;
    bool realTime;
};
ClockReading ReadClock();
// Virtual mode: moves the clock on by ms and calls the time hook when it is due. Real-time mode:
// sleeps ms.
void AdvanceClock(uint32_t ms);

}  // namespace talvero::sim
