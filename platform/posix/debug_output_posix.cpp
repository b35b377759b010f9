// Diagnostic text for developers and test harnesses, out of a user's sight: it goes to standard
// error only when TALVERO_DEBUG is set in the environment (as Wine's debug channels are asked
// for), so a user who starts the program from a terminal sees nothing of it.
#include <cstdio>
#include <cstdlib>

#include "platform/debug_output.h"

namespace talvero::platform {

void WriteDebugText(const char* text) {
    static const bool wanted = std::getenv("TALVERO_DEBUG") != nullptr;
    if (wanted) std::fputs(text, stderr);
}

}  // namespace talvero::platform
