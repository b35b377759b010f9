#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

std::FILE* CreateNewFile(const char* path, int* nameTaken) {
    *nameTaken = 0;
    // O_EXCL fails on any existing name, a link that leads nowhere included; 0666 lets the
    // umask decide, as for any file the program creates.
    int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor == -1) {
        *nameTaken = errno == EEXIST ? 1 : 0;
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        close(descriptor);
        unlink(path);
    }
    return file;
}

uint32_t CurrentProcessId() {
    return static_cast<uint32_t>(getpid());
}

std::string FinalTargetOf(const char* path) {
    // The system's own bound on links followed in one lookup; past it the path itself is
    // replaced, as a lookup would fail anyway.
    constexpr int kMaxLinksFollowed = 40;
    std::string target = path;
    for (int i = 0; i < kMaxLinksFollowed; ++i) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        std::vector<char> link(static_cast<size_t>(info.st_size) + 1);
        ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size()) return path;
        std::string next(link.data(), static_cast<size_t>(length));
        if (next.empty()) return path;
        // A relative link is read from the folder the link itself stands in.
        if (next[0] != '/') {
            size_t slash = target.rfind('/');
            if (slash != std::string::npos) next = target.substr(0, slash + 1) + next;
        }
        target = next;
    }
    return path;
}

KeepResult KeepFileUnderName(const char* path, const char* keptPath) {
    // A second name for the same bytes: path stays in place until its replacement is moved over
    // it, and link never replaces keptPath.
    if (link(path, keptPath) == 0) return KeepResult::kKept;
    if (errno == EEXIST) return KeepResult::kNameTaken;
    if (errno == ENOENT) return KeepResult::kNoSuchFile;
    return KeepResult::kFailed;
}

}  // namespace talvero::platform
