// The player thread of the Linux program, on a std::thread that the program joins before it
// ends: the sound device and the sample queues are never released under a running thread.
#pragma once

#include <atomic>
#include <thread>

namespace talvero {

class PlayerThreadRunner {
  public:
    // Starts the thread; it takes play requests until BringToRestAndJoin.
    void Start();
    // Brings the player to rest through the engine (no request is taken from then on) and
    // joins the thread. Afterwards the sound device, still open, belongs to the caller.
    void BringToRestAndJoin();

  private:
    std::thread thread_;
    std::atomic<bool> ending_{false};
};

}  // namespace talvero
