#include "ui/qt/player_thread_runner.h"

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "platform/system_clock.h"

namespace talvero {
namespace {
constexpr uint32_t kPlayRequestPollInMs = 100;
constexpr uint32_t kStopRepeatInMs = 10;
}  // namespace

void PlayerThreadRunner::Start() {
    thread_ = std::thread([this] { Run(); });
}

void PlayerThreadRunner::Run() {
    while (!ending_.load()) {
        PollPlayRequestOnce();
        if (!ending_.load()) platform::Sleep(kPlayRequestPollInMs);
    }
    ended_.store(true);
}

void PlayerThreadRunner::BringToRestAndJoin() {
    if (!thread_.joinable()) return;
    ending_.store(true);
    // Until the thread has left its loop: a request it took just now clears any stop posted
    // before its file loaded, so the stop is posted again until nothing plays.
    while (!ended_.load()) {
        g_playRequest.store(0);
        g_player.RequestStop();
        platform::Sleep(kStopRepeatInMs);
    }
    thread_.join();
}

}  // namespace talvero
