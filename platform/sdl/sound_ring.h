// The looping ring behind the SDL sound output. The player thread writes 16-bit stereo frames
// into it; SDL's audio thread copies frames out at the play cursor, with the volume applied, and
// moves the cursor on by what it copied.
//
// Ordering, without a lock between the two threads: the writer publishes each written region
// with a release step that the reader acquires before it copies, and the reader moves the cursor
// on (release) only after copying, so a writer that reads the cursor (acquire) and writes only
// behind it never touches frames still being copied.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace talvero::sdl {

class SoundRing {
  public:
    static constexpr uint32_t kFrameBytes = 4;  // 16-bit left, 16-bit right

    // A silent ring of `bytes` bytes (a whole number of frames).
    explicit SoundRing(uint32_t bytes);

    uint32_t Bytes() const { return bytes_; }
    uint8_t* Data() { return reinterpret_cast<uint8_t*>(samples_.get()); }

    // Player thread: makes everything written so far visible to the next copy.
    void PublishWrites();
    // The play cursor as a byte offset: the first frame the next copy takes.
    uint32_t CursorBytes() const;
    // True when [offset, offset + size) shares a byte with the `spanBytes` that a copy starting
    // at the cursor may read.
    bool OverlapsNextCopy(uint32_t offset, uint32_t size, uint32_t spanBytes) const;

    // Volume in hundredths of a decibel, 0 (full) down to -10000 (silent).
    void SetVolume(int32_t hundredthsDb);

    // Audio thread: fills `out` with `bytes` bytes from the cursor on, wrapping around the end,
    // scaled by the volume's gain, and moves the cursor past them.
    void CopyOut(uint8_t* out, uint32_t bytes);

  private:
    const uint32_t bytes_;
    std::unique_ptr<int16_t[]> samples_;
    std::atomic<uint32_t> cursorFrame_{0};
    std::atomic<uint32_t> publishedWrites_{0};
    std::atomic<double> gain_{1.0};
};

// The gain of a volume in hundredths of a decibel: 10^(volume / 2000).
double GainOfVolume(int32_t hundredthsDb);

}  // namespace talvero::sdl
