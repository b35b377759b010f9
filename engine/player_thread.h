// The player thread: takes play requests and plays one file at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include <mad.h>

#include "platform/sound_output.h"

namespace talvero {

// The longest the idle player thread waits before it looks for a play request again; a request
// wakes it at once.
constexpr uint32_t kPlayRequestPollInMs = 100;

// The player thread's loop: one poll, then a wait of at most pollInMs that a play request ends,
// until `ending` is set (looked at after every poll, so a set flag ends the loop without another
// wait).
void RunPlayerThread(const std::atomic<bool>& ending, uint32_t pollInMs = kPlayRequestPollInMs);
// The Windows program's thread entry point: the loop, forever.
void PlayerThreadProc();
// One poll: takes a waiting play request and plays its file. Returns 1 when it took one.
int PollPlayRequestOnce();

// Test hook: called once, on the player thread, right after the next request is taken and before
// anything of its file is done (to hold the player in that moment). Set it before the player
// thread starts.
using PlayerThreadHook = void (*)(void* context);
void CallAfterNextTake(PlayerThreadHook hook, void* context);

// Decodes size bytes at data through the decode loop. MAD_BUFFER_GUARD zero bytes must follow
// them in memory. The decode loop's result.
int32_t DecodeBuffer(const unsigned char* data, uint32_t size, platform::WindowHandle window);

// The whole file being decoded, or null. Player thread only.
extern unsigned char* g_fileBuffer;

// Spare bytes allocated after the file's bytes.
constexpr uint32_t kFileBlockSpareBytes = 65536;

}  // namespace talvero
