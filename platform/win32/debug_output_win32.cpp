// OutputDebugStringA behind the diagnostic seam.
#include <windows.h>

#include "platform/debug_output.h"

namespace talvero::platform {

void WriteDebugText(const char* text) {
    ::OutputDebugStringA(text);
}

}  // namespace talvero::platform
