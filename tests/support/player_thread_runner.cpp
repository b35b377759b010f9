#include "tests/support/player_thread_runner.h"

#include "engine/player_thread.h"
#include "platform/system_clock.h"

namespace talvero::testing {

PlayerThreadRunner::PlayerThreadRunner(uint32_t pollInMs)
    : thread_([this, pollInMs] {
          while (!quit_) {
              PollPlayRequestOnce();
              platform::Sleep(pollInMs);
          }
      }) {}

PlayerThreadRunner::~PlayerThreadRunner() {
    quit_ = true;
    thread_.join();
}

}  // namespace talvero::testing
