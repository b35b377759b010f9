#include <stdlib.h>
#include <windows.h>

#include <cstdio>

#include "platform/process_end.h"

namespace talvero::platform {

void EndProcessAtOnce(int exitStatus) {
    std::fflush(nullptr);
    // Not ExitProcess: that tells every DLL to detach, and DirectSound's detach would run under
    // a player thread that may be inside it. TerminateProcess runs nothing of the process.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitStatus));
    // Not reached: the process ends with the call above.
    _exit(exitStatus);
}

}  // namespace talvero::platform
