#include "engine/player_thread.h"

#include <cstdio>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/ring_underruns.h"
#include "platform/debug_output.h"
#include "platform/system_clock.h"

namespace talvero {

constexpr uint32_t kPlayRequestPollInMs = 100;

namespace {

// After every play, for test harnesses and developers: how often the ring writer was overtaken.
void ReportRingUnderruns() {
    char text[64];
    std::snprintf(text, sizeof text, "TALVERO ring underruns: %u\n",
                  static_cast<unsigned>(g_ringUnderruns));
    platform::WriteDebugText(text);
}

}  // namespace

int PollPlayRequestOnce() {
    // Taking the flag before copying the path: a request posted meanwhile has already written
    // its path (the path is published before the flag), so the newest path is the one played.
    if (g_playRequest.exchange(0) != 1) return 0;
    g_decoding.store(1);
    g_statusShown.store(0);
    char path[kPathBytes];
    CopyNowPlayingPath(path);
    if (g_player.PlayFile(g_ownerWindow, path) != 0) ReportRingUnderruns();
    // g_decoding before g_statusShown, here and above: the timer tick claims g_statusShown and
    // then reads g_decoding, so the line it writes after a claim always shows the new state.
    g_decoding.store(0);
    g_statusShown.store(0);
    return 1;
}

void PlayerThreadProc() {
    for (;;) {
        PollPlayRequestOnce();
        platform::Sleep(kPlayRequestPollInMs);
    }
}

}  // namespace talvero
