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
    // Withdraws what is pending, stops what plays, and joins the thread. Afterwards nothing
    // plays and the sound device, still open, belongs to the caller.
    void BringToRestAndJoin();

  private:
    void Run();

    std::thread thread_;
    std::atomic<bool> ending_{false};
    std::atomic<bool> ended_{false};
};

}  // namespace talvero
