#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_reader.h"

namespace talvero::platform {

namespace {
int Descriptor(FileHandle file) {
    return static_cast<int>(reinterpret_cast<intptr_t>(file));
}
}  // namespace

FileHandle OpenFileForReading(const char* path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer and opening some devices waits for
    // them to be ready, which could hold the player thread for good. A regular file ignores the
    // flag.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return kInvalidFile;
    struct stat info;
    // Like CreateFileA, refuse what is not a regular file (a folder, a FIFO, a device), before
    // anything is read from it.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return kInvalidFile;
    }
    return reinterpret_cast<FileHandle>(static_cast<intptr_t>(fd));
}

int GetFileSizeInBytes(FileHandle file, uint64_t* sizeInBytes) {
    struct stat info;
    if (fstat(Descriptor(file), &info) != 0) return 0;
    *sizeInBytes = static_cast<uint64_t>(info.st_size);
    return 1;
}

int ReadFileBytes(FileHandle file, void* buffer, uint32_t sizeInBytes, uint32_t* bytesRead) {
    // ReadFile on a disk file returns everything up to the end in one call; read() may not.
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (total < sizeInBytes) {
        ssize_t got = read(Descriptor(file), bytes + total, sizeInBytes - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *bytesRead = total;
            return 0;
        }
        if (got == 0) break;
        total += static_cast<uint32_t>(got);
    }
    *bytesRead = total;
    return 1;
}

void CloseFile(FileHandle file) {
    close(Descriptor(file));
}

}  // namespace talvero::platform
