#include "playlist/replacement_file.h"

#include "platform/file_system.h"

namespace talvero {

namespace {

// Names tried, for the new file and for a backup, before the save gives up: far more than the
// leftovers of copies that ended before they could clean up, or the backups of many starts.
constexpr int kNameTries = 100;

}  // namespace

ReplacementFile::ReplacementFile(const char* target) : target_(platform::FinalTargetOf(target)) {
    // Beside the target, so that the final move stays on one file system and replaces it in
    // one step. The process id keeps two running copies apart; the count steps over a name
    // that an earlier copy with the same id left behind.
    const std::string base = target_ + ".new-" + std::to_string(platform::CurrentProcessId()) + "-";
    for (int i = 0; i < kNameTries; ++i) {
        std::string candidate = base + std::to_string(i);
        int nameTaken = 0;
        file_ = platform::CreateNewFile(candidate.c_str(), &nameTaken);
        if (file_ != nullptr) {
            newPath_ = candidate;
            return;
        }
        if (nameTaken == 0) return;
    }
}

ReplacementFile::~ReplacementFile() {
    Abandon();
}

void ReplacementFile::Write(const void* bytes, size_t sizeInBytes) {
    if (file_ == nullptr || writeFailed_ || sizeInBytes == 0) return;
    if (std::fwrite(bytes, 1, sizeInBytes, file_) != sizeInBytes) writeFailed_ = true;
}

int ReplacementFile::Commit() {
    if (FinishWriting() == 0) return 0;
    return MoveIntoPlace();
}

int ReplacementFile::MoveIntoPlace() {
    if (platform::ReplaceFileWith(newPath_.c_str(), target_.c_str()) == 0) {
        std::remove(newPath_.c_str());
        return 0;
    }
    return 1;
}

int ReplacementFile::CommitKeepingTarget(std::string& keptAs) {
    keptAs.clear();
    // Kept only once the new content is safely written, so a failed save leaves no backup.
    if (FinishWriting() == 0) return 0;
    // Never over an earlier backup: it may hold the only copy of what an older file had.
    for (int i = 1; i <= kNameTries; ++i) {
        std::string candidate = target_ + ".bak" + (i == 1 ? "" : std::to_string(i));
        platform::KeepResult kept = platform::KeepFileUnderName(target_.c_str(), candidate.c_str());
        if (kept == platform::KeepResult::kNameTaken) continue;
        if (kept == platform::KeepResult::kKept) keptAs = candidate;
        if (kept == platform::KeepResult::kKept || kept == platform::KeepResult::kNoSuchFile)
            return MoveIntoPlace();
        break;
    }
    std::remove(newPath_.c_str());
    return 0;
}

int ReplacementFile::FinishWriting() {
    if (file_ == nullptr) return 0;
    // Buffered bytes may fail only now (a full disk), and a close may report a late error.
    bool written = !writeFailed_ && platform::FlushFileToDisk(file_) != 0;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written && closed) return 1;
    std::remove(newPath_.c_str());
    return 0;
}

void ReplacementFile::Abandon() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(newPath_.c_str());
}

}  // namespace talvero
