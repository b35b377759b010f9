// The kernel's Sleep and GetTickCount behind the time seam, and an auto-reset event for the
// player thread's idle wait.
#include <windows.h>

#include "platform/system_clock.h"

namespace talvero::platform {

namespace {
// Auto-reset: one wait ends per SetEvent, and a SetEvent with no one waiting ends the next wait.
HANDLE SleeperEvent() {
    static HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return event;
}
}  // namespace

void Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

uint32_t TickCountMs() {
    return ::GetTickCount();
}

void SleepUntilWoken(uint32_t limitInMs) {
    HANDLE event = SleeperEvent();
    if (event == nullptr) {
        ::Sleep(limitInMs);  // no event to wait on: the poll of old
        return;
    }
    WaitForSingleObject(event, limitInMs);
}

void WakeSleeper() {
    HANDLE event = SleeperEvent();
    if (event != nullptr) SetEvent(event);
}

}  // namespace talvero::platform
