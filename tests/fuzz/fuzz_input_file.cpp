#include "tests/fuzz/fuzz_input_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

std::string MakeScratchFolder() {
    std::string base = std::filesystem::is_directory("/dev/shm")
                           ? "/dev/shm"
                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/talvero-fuzz-XXXXXX";
    Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
    return pattern;
}

}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = MakeScratchFolder();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(folder, ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

void Require(bool holds, const char* property) {
    if (holds) return;
    dprintf(reportDescriptor >= 0 ? reportDescriptor : STDERR_FILENO,
            "fuzz property violated: %s\n", property);
    std::abort();
}

}  // namespace talvero::fuzzing
