#include <unistd.h>

#include <cstdio>

#include "platform/file_system.h"

namespace talvero::platform {

int ReplaceFileWith(const char* newPath, const char* target) {
    // rename replaces an existing target atomically when both lie on the same file system,
    // which holds for a new file written beside its target.
    return std::rename(newPath, target) == 0 ? 1 : 0;
}

int FlushFileToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return 0;
    return fsync(fileno(file)) == 0 ? 1 : 0;
}

}  // namespace talvero::platform
