#include "engine/player_thread.h"

#include <cstdio>
#include <utility>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/ring_underruns.h"
#include "platform/debug_output.h"
#include "platform/system_clock.h"

namespace talvero {

namespace {
PlayerThreadHook afterTakeHook = nullptr;
void* afterTakeContext = nullptr;

// After every play, for test harnesses and developers: how often the ring writer was overtaken.
void ReportRingUnderruns() {
    char text[64];
    std::snprintf(text, sizeof text, "TALVERO ring underruns: %u\n",
                  static_cast<unsigned>(g_ringUnderruns));
    platform::WriteDebugText(text);
}

}  // namespace

void CallAfterNextTake(PlayerThreadHook hook, void* context) {
    afterTakeHook = hook;
    afterTakeContext = context;
}

int PollPlayRequestOnce() {
    if (!TakePlayRequest()) return 0;
    if (afterTakeHook != nullptr) std::exchange(afterTakeHook, nullptr)(afterTakeContext);
    // The path after the take: a request posted meanwhile has already written its path (the
    // path is published before the request), so the newest path is the one played.
    char path[kPathBytes];
    CopyNowPlayingPath(path);
    if (g_player.PlayFile(g_ownerWindow, path) != 0) ReportRingUnderruns();
    EndPlaying();
    return 1;
}

void RunPlayerThread(const std::atomic<bool>& ending, uint32_t pollInMs) {
    while (!ending.load()) {
        PollPlayRequestOnce();
        // A play request ends the wait early (the request API wakes it after publishing).
        if (!ending.load()) platform::SleepUntilWoken(pollInMs);
    }
}

void PlayerThreadProc() {
    static const std::atomic<bool> never{false};
    RunPlayerThread(never);
}

}  // namespace talvero
