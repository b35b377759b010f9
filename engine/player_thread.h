// The player thread: takes play requests and plays one file at a time.
#pragma once

#include <atomic>
#include <cstdint>

namespace talvero {

// The longest the idle player thread waits before it looks for a play request again; a request
// wakes it at once.
constexpr uint32_t kPlayRequestPollInMs = 100;

// The player thread's loop: one poll, then a wait of at most pollInMs that a play request ends,
// until `ending` is set (looked at after every poll, so a set flag ends the loop without another
// wait).
void RunPlayerThread(const std::atomic<bool>& ending, uint32_t pollInMs = kPlayRequestPollInMs);
// One poll: takes a waiting play request and plays its file. Returns 1 when it took one.
int PollPlayRequestOnce();

}  // namespace talvero
