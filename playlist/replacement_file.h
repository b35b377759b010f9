// Saves a file without ever destroying the stored one: the new content goes into a file beside
// the target, which takes the target's place only once all of it is written and on the disk.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace talvero {

class ReplacementFile {
  public:
    // Creates a new file of its own beside the file target names (the file a symbolic link
    // leads to, not the link), so that two saves at once never write into one file. Check
    // IsOpen before writing.
    explicit ReplacementFile(const char* target);
    // Removes the new file unless Commit put it in place.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // A failed write is remembered; Commit then refuses to replace the target.
    void Write(const void* bytes, size_t sizeInBytes);
    // Flushes the new file to the disk, closes it and moves it over the target. On any failure
    // the target is left as it was and the new file is removed. 1 on success, 0 otherwise.
    int Commit();
    // Commit that first keeps the target as it is under a free backup name beside it, which it
    // gives in keptAs (left empty when there was no target to keep). When the target cannot be
    // kept, it is not replaced either.
    int CommitKeepingTarget(std::string& keptAs);

  private:
    // Each 1 on success; on failure the new file is removed.
    int FinishWriting();
    int MoveIntoPlace();
    void Abandon();

    std::string target_;
    std::string newPath_;
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
};

}  // namespace talvero
