#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"

namespace talvero::platform {

uint32_t GetCurrentFolder(uint32_t bufferBytes, char* buffer) {
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr) return 0;
    // Like GetCurrentDirectoryA: the length without the terminator on success, the size the
    // buffer would need (terminator included) when it is too small, leaving the buffer alone.
    uint32_t length = static_cast<uint32_t>(strlen(folder));
    uint32_t result = length + 1;
    if (length < bufferBytes) {
        memcpy(buffer, folder, length + 1);
        result = length;
    }
    free(folder);
    return result;
}

int SetCurrentFolder(const char* path) {
    return chdir(path) == 0 ? 1 : 0;
}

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
