// The working directory and safe file replacement on Windows.
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/file_system.h"

namespace talvero::platform {

uint32_t GetCurrentFolder(uint32_t bufferBytes, char* buffer) {
    return GetCurrentDirectoryA(bufferBytes, buffer);
}

int SetCurrentFolder(const char* path) {
    return SetCurrentDirectoryA(path) ? 1 : 0;
}

int ReplaceFileWith(const char* newPath, const char* target) {
    // WRITE_THROUGH: the call returns only once the rename itself is on the disk.
    return MoveFileExA(newPath, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}

int FlushFileToDisk(std::FILE* file) {
    // The runtime's own buffer first, then the system's.
    if (std::fflush(file) != 0) return 0;
    intptr_t handle = _get_osfhandle(_fileno(file));
    if (handle == -1) return 0;
    return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) ? 1 : 0;
}

}  // namespace talvero::platform
