// The working directory and safe file replacement on Windows.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_system.h"

namespace talvero::platform {

uint32_t GetCurrentFolder(uint32_t bufferBytes, char* buffer) {
    uint32_t length = GetCurrentDirectoryA(bufferBytes, buffer);
    if (length == 0 || length >= bufferBytes) return length;
    // A character the ANSI code page lacks comes back as '?' or a look-alike: the name of
    // another folder or of none. Such a folder has no ANSI name to return to.
    std::vector<wchar_t> wide(GetCurrentDirectoryW(0, nullptr) + 1);
    if (GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data()) == 0) return 0;
    BOOL usedDefaultChar = FALSE;
    // Fails outright (and then says nothing) for a UTF-8 code page, which spells every name.
    int converted = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), -1, nullptr, 0,
                                        nullptr, &usedDefaultChar);
    if (converted != 0 && usedDefaultChar) return 0;
    return length;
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

std::FILE* CreateNewFile(const char* path, int* nameTaken) {
    *nameTaken = 0;
    int descriptor = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor == -1) {
        *nameTaken = errno == EEXIST ? 1 : 0;
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        DeleteFileA(path);
    }
    return file;
}

uint32_t CurrentProcessId() {
    return GetCurrentProcessId();
}

std::string FinalTargetOf(const char* path) {
    return path;
}

KeepResult KeepFileUnderName(const char* path, const char* keptPath) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when keptPath exists.
    if (MoveFileExA(path, keptPath, MOVEFILE_WRITE_THROUGH)) return KeepResult::kKept;
    switch (GetLastError()) {
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return KeepResult::kNameTaken;
        case ERROR_FILE_NOT_FOUND:
            return KeepResult::kNoSuchFile;
        default:
            return KeepResult::kFailed;
    }
}

}  // namespace talvero::platform
