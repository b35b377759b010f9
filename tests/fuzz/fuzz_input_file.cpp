#include "tests/fuzz/fuzz_input_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_files.h"

namespace talvero::fuzzing {

InputFile::InputFile(const uint8_t* data, size_t sizeInBytes) {
    descriptor_ = memfd_create("fuzz-input", MFD_CLOEXEC);
    Require(descriptor_ >= 0, "memfd_create failed");
    size_t written = 0;
    while (written < sizeInBytes) {
        ssize_t count = write(descriptor_, data + written, sizeInBytes - written);
        Require(count > 0, "writing the input file failed");
        written += static_cast<size_t>(count);
    }
    path_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

InputFile::~InputFile() {
    close(descriptor_);
}

namespace {

// Taken before libFuzzer may close standard error (-close_fd_mask=2 silences the decoder's
// per-frame messages), so that a violated property is still explained.
const int reportDescriptor = dup(STDERR_FILENO);

// In memory-backed /dev/shm when there is one: saves flush to the disk, which would make every
// execution wait.
std::string ScratchParent() {
    return std::filesystem::is_directory("/dev/shm")
               ? "/dev/shm"
               : std::filesystem::temp_directory_path().string();
}

}  // namespace

const std::string& ScratchFolder() {
    // Removed by its destructor when the process exits.
    static const testing::TempFolder folder(ScratchParent());
    return folder.Path();
}

void Require(bool holds, const char* property) {
    if (holds) return;
    dprintf(reportDescriptor >= 0 ? reportDescriptor : STDERR_FILENO,
            "fuzz property violated: %s\n", property);
    std::abort();
}

}  // namespace talvero::fuzzing
