#include "tools/talvero-render/wav_writer.h"

#include <cstring>
#include <new>

namespace talvero {

namespace {

void PutLittleEndian(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The data of a WAV file stays below 4 GiB.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// The simulated device hands over a chunk of sound (1/60 s, about 3 KiB) per call; with stdio's
// default buffer nearly every call would cost a system call, a visible share of a render. A
// much larger buffer costs more in first-touch page faults than it saves in calls.
constexpr size_t kWriteBufferBytes = 64 * 1024;

}  // namespace

WavWriter::~WavWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::Open(const char* path, uint32_t sampleRate) {
    file_ = std::fopen(path, "wb");
    if (file_ == nullptr) return false;
    // stdio ignores the size unless it is given the buffer. Without it the writer still works,
    // only slower.
    writeBuffer_.reset(new (std::nothrow) char[kWriteBufferBytes]);
    if (writeBuffer_) std::setvbuf(file_, writeBuffer_.get(), _IOFBF, kWriteBufferBytes);
    sampleRate_ = sampleRate;
    return WriteHeader(0);
}

bool WavWriter::WriteHeader(uint32_t dataBytes) {
    uint8_t header[44];
    memcpy(header, "RIFF", 4);
    PutLittleEndian(header + 4, 36 + dataBytes, 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    PutLittleEndian(header + 16, 16, 4);  // fmt chunk size
    PutLittleEndian(header + 20, 1, 2);   // PCM
    PutLittleEndian(header + 22, 2, 2);   // channels
    PutLittleEndian(header + 24, sampleRate_, 4);
    PutLittleEndian(header + 28, sampleRate_ * 4, 4);  // bytes per second
    PutLittleEndian(header + 32, 4, 2);                // bytes per frame
    PutLittleEndian(header + 34, 16, 2);               // bits per sample
    memcpy(header + 36, "data", 4);
    PutLittleEndian(header + 40, dataBytes, 4);
    return std::fwrite(header, 1, sizeof header, file_) == sizeof header;
}

void WavWriter::Append(const int16_t* interleavedSamples, size_t count) {
    if (file_ == nullptr || failed_) return;
    uint64_t bytes = uint64_t{count} * 2;
    if (dataBytes_ + bytes > kMaxDataBytes) {
        failed_ = true;
        return;
    }
    // WAV samples are little-endian, as are the machines this runs on.
    if (std::fwrite(interleavedSamples, 2, count, file_) != count) failed_ = true;
    dataBytes_ += bytes;
}

bool WavWriter::Finish() {
    if (file_ == nullptr) return false;
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              WriteHeader(static_cast<uint32_t>(dataBytes_));
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    return ok;
}

}  // namespace talvero
