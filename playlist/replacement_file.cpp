#include "playlist/replacement_file.h"

#include "platform/file_system.h"

namespace talvero {

ReplacementFile::ReplacementFile(const char* target) : target_(target), newPath_(target_ + ".new") {
    // Beside the target, so that the final move stays on one file system and replaces it in
    // one step.
    file_ = std::fopen(newPath_.c_str(), "wb");
}

ReplacementFile::~ReplacementFile() {
    Abandon();
}

void ReplacementFile::Write(const void* bytes, size_t sizeInBytes) {
    if (file_ == nullptr || writeFailed_ || sizeInBytes == 0) return;
    if (std::fwrite(bytes, 1, sizeInBytes, file_) != sizeInBytes) writeFailed_ = true;
}

int ReplacementFile::Commit() {
    if (file_ == nullptr) return 0;
    // Buffered bytes may fail only now (a full disk), and a close may report a late error.
    bool written = !writeFailed_ && platform::FlushFileToDisk(file_) != 0;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed || platform::ReplaceFileWith(newPath_.c_str(), target_.c_str()) == 0) {
        std::remove(newPath_.c_str());
        return 0;
    }
    return 1;
}

void ReplacementFile::Abandon() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(newPath_.c_str());
}

}  // namespace talvero
