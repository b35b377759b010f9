#include "ui/qt/player_thread_runner.h"

#include <cstdio>

#include "engine/play_requests.h"
#include "engine/player_thread.h"

namespace talvero {
namespace {
// How long the exit waits for the file that plays to stop before it says so; it waits on.
constexpr uint32_t kRestLimitInMs = 2000;
}  // namespace

void PlayerThreadRunner::Start() {
    thread_ = std::thread([this] { RunPlayerThread(ending_); });
}

void PlayerThreadRunner::BringToRestAndJoin() {
    if (!thread_.joinable()) return;
    // At rest first: from then on the thread takes no request, so it leaves its loop at the
    // next look and the join is short.
    if (!BringPlayerToRest(kRestLimitInMs)) {
        std::fprintf(stderr, "talvero: the player did not stop within %u ms; waiting for it\n",
                     kRestLimitInMs);
    }
    ending_.store(true);
    thread_.join();
}

}  // namespace talvero
