// Time seam: the kernel's Sleep and a millisecond tick counter.
#pragma once

#include <cstdint>

namespace talvero::platform {

void Sleep(uint32_t milliseconds);
// Milliseconds since an arbitrary start; wraps like GetTickCount.
uint32_t TickCountMs();

}  // namespace talvero::platform
