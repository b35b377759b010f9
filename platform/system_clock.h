// Time seam: the kernel's Sleep, a millisecond tick counter and a sleep that another thread can
// end.
#pragma once

#include <cstdint>

namespace talvero::platform {

void Sleep(uint32_t milliseconds);
// Milliseconds since an arbitrary start; wraps like GetTickCount.
uint32_t TickCountMs();

// The player thread's idle wait: sleeps up to limitInMs, and less once WakeSleeper is called by
// another thread during the sleep or since the last one ended (a wake is never lost between a
// look at the state and the sleep that follows it). Only the player thread sleeps here.
void SleepUntilWoken(uint32_t limitInMs);
// Any thread, after setting the state the player thread is to find.
void WakeSleeper();

}  // namespace talvero::platform
