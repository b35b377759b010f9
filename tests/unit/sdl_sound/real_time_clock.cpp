// The engine's clock seam on the wall clock: the tests here play through a real device.
#include <chrono>
#include <thread>

#include "platform/system_clock.h"

namespace talvero::platform {

void Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t TickCountMs() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace talvero::platform
