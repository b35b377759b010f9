#include "engine/player_thread_runner.h"

#include <system_error>

#include "engine/play_requests.h"
#include "engine/ring_buffer.h"
#include "platform/system_clock.h"

namespace talvero {

PlayerThreadRunner::PlayerThreadRunner(uint32_t pollInMs) {
    try {
        thread_ = std::thread([this, pollInMs] { RunPlayerThread(ending_, pollInMs); });
    } catch (const std::system_error&) {
        // No thread: requests are never taken, and the exit finds the player at rest.
    }
}

PlayerThreadRunner::~PlayerThreadRunner() {
    EndLoopAndJoin();
}

void PlayerThreadRunner::EndLoopAndJoin() {
    // Set before the wake, so the woken thread sees it and leaves without another wait.
    ending_.store(true);
    platform::WakeSleeper();
    if (thread_.joinable()) thread_.join();
}

bool PlayerThreadRunner::EndAfterSaving(const std::function<void()>& saveFiles,
                                        uint32_t restLimitInMs) {
    saveFiles();
    if (!BringPlayerToRest(restLimitInMs)) {
        // Should the thread ever come out of its file, it leaves the loop at once.
        ending_.store(true);
        return false;
    }
    // At rest the thread takes nothing more: it is between polls, and the wake ends its wait.
    EndLoopAndJoin();
    CloseSoundDevice();
    return true;
}

}  // namespace talvero
