// The player thread: takes play requests and plays one file at a time.
#pragma once

#include <atomic>
#include <cstdint>

namespace talvero {

// How often the player thread looks for a play request.
constexpr uint32_t kPlayRequestPollInMs = 100;

// The player thread's loop: one poll, then a sleep of pollInMs, until `ending` is set (looked at
// after every poll, so a set flag ends the loop without another sleep).
void RunPlayerThread(const std::atomic<bool>& ending, uint32_t pollInMs = kPlayRequestPollInMs);
// One poll: takes a waiting play request and plays its file. Returns 1 when it took one.
int PollPlayRequestOnce();

}  // namespace talvero
