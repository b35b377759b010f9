// The player thread as the programs and the tests run it: started once, and ended by the
// program's exit sequence, which lives here so that both programs and the tests run the same one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "engine/player_thread.h"

namespace talvero {

// How long the exit waits for the player to come to rest. A file that plays stops within a
// frame or two; only a player held by the system (a read from a mount that stopped answering, a
// sound driver that does not return) comes near it.
constexpr uint32_t kPlayerRestLimitInMs = 2000;

class PlayerThreadRunner {
  public:
    // Starts the thread, which takes play requests every pollInMs (through the clock seam). If
    // the system refuses a thread, the program runs on without one and plays nothing.
    explicit PlayerThreadRunner(uint32_t pollInMs = kPlayRequestPollInMs);
    // Ends the loop once the thread is out of the file it plays, and waits for it (for tests
    // that end without the exit sequence; the programs have run it by then).
    ~PlayerThreadRunner();
    PlayerThreadRunner(const PlayerThreadRunner&) = delete;
    PlayerThreadRunner& operator=(const PlayerThreadRunner&) = delete;

    // The program's exit, in this order:
    //   1. saveFiles, on the calling thread: what the user would lose is on the disk before
    //      anything that can wait long (the player reads neither the playlist nor the settings,
    //      so they may be saved while it still plays);
    //   2. the player brought to rest, waiting at most restLimitInMs; it takes no request after
    //      this, whatever happens;
    //   3. the loop ended and the thread joined;
    //   4. the sound device closed on the calling thread, now that no other thread can touch
    //      it, so that the device is never released by the process's end under a running
    //      thread (DirectSound under Wine crashed now and then when it was).
    // True when all of it happened. False when the player did not come to rest in time: the
    // thread is still inside a file, owning the sound device and the sample queues, so the
    // caller must end the process without running destructors (platform/process_end.h).
    bool EndAfterSaving(const std::function<void()>& saveFiles,
                        uint32_t restLimitInMs = kPlayerRestLimitInMs);

  private:
    void EndLoopAndJoin();

    std::atomic<bool> ending_{false};
    std::thread thread_;
};

}  // namespace talvero
