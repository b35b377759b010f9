/*
 * Ends the process, keeping only buffered stdio output.
 */
#include <unistd.h>

#include <cstdio>

#include "platform/process_end.h"

namespace talvero::platform {

void EndProcessAtOnce(int exitStatus) {
    // Must come first: _exit drops unwritten stdio buffers.
    std::fflush(nullptr);
    _exit(exitStatus);
}

}  // namespace talvero::platform
