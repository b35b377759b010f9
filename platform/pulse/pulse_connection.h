// The program's one connection to the sound server: a libpulse context on a threaded main loop.
// The main loop's lock guards the context and every stream; callbacks run on the main loop's
// thread with the lock held.
#pragma once

#include <pulse/pulseaudio.h>

#include <cstdint>

namespace talvero::pulse {

// Holds the main loop's lock for a scope (player thread; never on the main loop's thread).
class MainLoopLock {
  public:
    MainLoopLock();
    ~MainLoopLock();
    MainLoopLock(const MainLoopLock&) = delete;
    MainLoopLock& operator=(const MainLoopLock&) = delete;
};

// The connected context, connecting first when there is none or the last one failed; nullptr
// (with one line on standard error, told once until a connection works again) when no server
// answers. Called with the lock held.
pa_context* ConnectedContext();

// Lets a thread blocked in WaitForMainLoop go on (callbacks, with the lock held).
void SignalMainLoop();
// Waits for SignalMainLoop, releasing the lock meanwhile (lock held).
void WaitForMainLoop();

// Waits until `operation` is no longer running, or for limitInMs at most, releasing the lock
// meanwhile (lock held). The operation's callback must call SignalMainLoop.
void WaitForOperation(pa_operation* operation, uint32_t limitInMs);

// Tells once on standard error that the server went away during a play.
void ReportServerLost(const char* reason);

// Ends the context and the main loop's thread.
void Disconnect();

}  // namespace talvero::pulse
