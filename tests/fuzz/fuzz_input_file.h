// Files for fuzz targets: the input bytes as a file the code under test opens by path, and a
// scratch folder for the files it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvero::fuzzing {

// The bytes live in an anonymous memory file reached through its /proc/self/fd path, so an
// execution touches no disk and leaves nothing behind.
class InputFile {
  public:
    InputFile(const uint8_t* data, size_t sizeInBytes);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const char* Path() const { return path_.c_str(); }

  private:
    int descriptor_;
    std::string path_;
};

// A folder of this process, in memory-backed /dev/shm when there is one (saves flush to the
// disk, which would make every execution wait), removed at exit.
const std::string& ScratchFolder();

// Stops the run with a message when a property of the code under test does not hold; libFuzzer
// keeps the input that caused it.
void Require(bool holds, const char* property);

}  // namespace talvero::fuzzing
