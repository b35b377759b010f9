// A canonical 16-bit stereo PCM WAV file written as the samples arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace talvero {

class WavWriter {
  public:
    ~WavWriter();
    // Creates the file with a header whose sizes are filled in by Finish.
    bool Open(const char* path, uint32_t sampleRate);
    void Append(const int16_t* interleavedSamples, size_t count);
    // Writes the sizes and closes the file. False on any write error.
    bool Finish();

  private:
    bool WriteHeader(uint32_t dataBytes);

    // stdio's buffer for file_; it outlives the file, which Finish or the destructor closes.
    std::unique_ptr<char[]> writeBuffer_;
    std::FILE* file_ = nullptr;
    uint32_t sampleRate_ = 0;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace talvero
