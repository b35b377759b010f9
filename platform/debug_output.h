// Diagnostic text for developers and test harnesses, out of a user's sight: a debugger's
// output window on Windows (OutputDebugStringA), which Wine shows on its debugstr channel.
#pragma once

namespace talvero::platform {

void WriteDebugText(const char* text);

}  // namespace talvero::platform
