// The kernel's Sleep and GetTickCount behind the time seam.
#include <windows.h>

#include "platform/system_clock.h"

namespace talvero::platform {

void Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

uint32_t TickCountMs() {
    return ::GetTickCount();
}

}  // namespace talvero::platform
