#include "engine/play_requests.h"

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "platform/system_clock.h"

namespace talvero {

namespace {

constexpr uint32_t kRestPollInMs = 10;

// Raises the request bit unless shutdown began, then wakes the idle player thread: the bit is
// up before the wake, so the poll that the wake brings on finds it.
bool PublishRequest() {
    uint32_t state = g_playerState.load();
    do {
        if ((state & kShuttingDown) != 0) return false;
    } while (!g_playerState.compare_exchange_weak(state, (state | kPlayRequested) & ~kStopAsked));
    platform::WakeSleeper();
    return true;
}

}  // namespace

bool RequestPlay(const char* path) {
    SetNowPlayingPath(path);
    return RequestReplay();
}

bool RequestReplay() {
    g_player.RequestStop();
    return PublishRequest();
}

void WithdrawPlay() {
    g_player.RequestStop();
    uint32_t state = g_playerState.load();
    uint32_t withdrawn;
    do {
        withdrawn = state & ~kPlayRequested;
        if ((state & kPlaying) != 0) withdrawn |= kStopAsked;
    } while (!g_playerState.compare_exchange_weak(state, withdrawn));
}

bool IsSoundAskedFor() {
    const uint32_t state = g_playerState.load();
    if ((state & kPlayRequested) != 0) return true;
    return (state & (kPlaying | kStopAsked)) == kPlaying;
}

bool BringPlayerToRest(uint32_t limitInMs) {
    // With the bit up neither a new request nor a take can pass, so what is pending now is the
    // last request there will be.
    g_playerState.fetch_or(kShuttingDown);
    g_playerState.fetch_and(~kPlayRequested);
    const uint32_t start = platform::TickCountMs();
    // The stop is posted again while the file plays, because loading a file clears any request
    // posted before it.
    while ((g_playerState.load() & kPlaying) != 0 && platform::TickCountMs() - start < limitInMs) {
        g_player.RequestStop();
        platform::Sleep(kRestPollInMs);
    }
    return (g_playerState.load() & kPlaying) == 0;
}

bool TakePlayRequest() {
    uint32_t state = g_playerState.load();
    do {
        if ((state & kPlayRequested) == 0 || (state & kShuttingDown) != 0) return false;
    } while (!g_playerState.compare_exchange_weak(
        state, (state & ~(kPlayRequested | kStopAsked)) | kPlaying));
    // After the state, here and in EndPlaying: the timer tick claims g_statusShown and then reads
    // g_decoding, so the line it writes after a claim always shows the new state.
    g_statusShown.store(0);
    return true;
}

void EndPlaying() {
    g_playerState.fetch_and(~(kPlaying | kStopAsked));
    g_statusShown.store(0);
}

}  // namespace talvero
