/*
 * Runs the player loop on a thread that ends through quit_, which is declared before thread_ and
 * so exists when the loop starts.
 */
#include "tests/support/player_thread_runner.h"

#include "engine/player_thread.h"

namespace talvero::testing {

PlayerThreadRunner::PlayerThreadRunner(uint32_t pollInMs)
    : thread_([this, pollInMs] { RunPlayerThread(quit_, pollInMs); }) {}

PlayerThreadRunner::~PlayerThreadRunner() {
    quit_ = true;
    thread_.join();
}

}  // namespace talvero::testing
