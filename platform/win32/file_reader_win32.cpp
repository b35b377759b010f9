// CreateFileA and ReadFile behind the file-reading seam.
#include <windows.h>

#include "platform/file_reader.h"

namespace talvero::platform {

// Sharing is for reading only: while the handle is open others can read the file but not write or
// delete it, and the open fails if someone already holds it for writing.
FileHandle OpenFileForReading(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // INVALID_HANDLE_VALUE and kInvalidFile are the same all-ones pointer.
    return file == INVALID_HANDLE_VALUE ? kInvalidFile : static_cast<FileHandle>(file);
}

// On failure *sizeInBytes is left unwritten. The size comes in two 32-bit halves: high 1 and low 5
// give 4294967301.
int GetFileSizeInBytes(FileHandle file, uint64_t* sizeInBytes) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(static_cast<HANDLE>(file), &info)) return 0;
    *sizeInBytes = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return 1;
}

// At the end of the file the read succeeds with *bytesRead 0, so 1 alone does not mean data
// arrived.
int ReadFileBytes(FileHandle file, void* buffer, uint32_t sizeInBytes, uint32_t* bytesRead) {
    DWORD read = 0;
    BOOL ok = ReadFile(static_cast<HANDLE>(file), buffer, sizeInBytes, &read, nullptr);
    *bytesRead = read;
    return ok ? 1 : 0;
}

void CloseFile(FileHandle file) {
    CloseHandle(static_cast<HANDLE>(file));
}

}  // namespace talvero::platform
