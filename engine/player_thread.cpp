#include "engine/player_thread.h"

#include <utility>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "platform/system_clock.h"

namespace talvero {

constexpr uint32_t kPlayRequestPollInMs = 100;

namespace {
PlayerThreadHook afterTakeHook = nullptr;
void* afterTakeContext = nullptr;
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
    g_player.PlayFile(g_ownerWindow, path);
    EndPlaying();
    return 1;
}

void PlayerThreadProc() {
    for (;;) {
        PollPlayRequestOnce();
        platform::Sleep(kPlayRequestPollInMs);
    }
}

}  // namespace talvero
