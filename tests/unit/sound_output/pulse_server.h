// A PulseAudio server of the test's own: a null sink "cap" at one rate, 16-bit stereo, on a
// socket in a scratch folder, which PULSE_SERVER points libpulse at. Stopped by its process id.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/temp_files.h"

namespace talvero::testing {

class PulseServer {
  public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server with its sink at sinkRate and waits until it answers; false (with the
    // reason in the test's output) when it does not within a few seconds.
    bool Start(uint32_t sinkRate);
    // Ends the server (SIGKILL when `abruptly`, as a crash would) and waits for it to go.
    void Stop(bool abruptly = false);

    const std::string& Address() const { return address_; }

  private:
    TempFolder folder_;
    std::string address_;
    pid_t pid_ = 0;
};

}  // namespace talvero::testing
