#include "platform/sdl/sound_ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talvero::sdl {

namespace {

// Scales samples by a gain below 1, rounding each product to the nearest integer and halves away
// from zero; the result always fits 16 bits.
void ScaleSamples(const int16_t* from, int16_t* to, size_t count, double gain) {
    for (size_t i = 0; i < count; ++i) {
        to[i] = static_cast<int16_t>(std::lround(from[i] * gain));
    }
}

}  // namespace

double GainOfVolume(int32_t hundredthsDb) {
    return std::pow(10.0, hundredthsDb / 2000.0);
}

SoundRing::SoundRing(uint32_t bytes)
    : bytes_(bytes), samples_(std::make_unique<int16_t[]>(bytes / sizeof(int16_t))) {}

void SoundRing::PublishWrites() {
    publishedWrites_.fetch_add(1, std::memory_order_release);
}

uint32_t SoundRing::CursorBytes() const {
    return cursorFrame_.load(std::memory_order_acquire) * kFrameBytes;
}

bool SoundRing::OverlapsNextCopy(uint32_t offset, uint32_t size, uint32_t spanBytes) const {
    if (size == 0 || spanBytes == 0) return false;
    if (size >= bytes_ || spanBytes >= bytes_) return true;
    // Both ranges measured from the cursor, around the ring: the copy covers [0, spanBytes).
    uint32_t start = (offset + bytes_ - CursorBytes()) % bytes_;
    return start < spanBytes || start + size > bytes_;
}

void SoundRing::SetVolume(int32_t hundredthsDb) {
    gain_.store(GainOfVolume(hundredthsDb), std::memory_order_relaxed);
}

void SoundRing::CopyOut(uint8_t* out, uint32_t bytes) {
    publishedWrites_.load(std::memory_order_acquire);
    const double gain = gain_.load(std::memory_order_relaxed);
    const uint32_t ringFrames = bytes_ / kFrameBytes;
    uint32_t frame = cursorFrame_.load(std::memory_order_relaxed);
    auto* to = reinterpret_cast<int16_t*>(out);
    uint32_t frames = bytes / kFrameBytes;
    while (frames > 0) {
        // One contiguous span at a time: up to the end of the ring.
        uint32_t span = std::min(frames, ringFrames - frame);
        const int16_t* from = samples_.get() + size_t{frame} * 2;
        if (gain == 1.0) {
            std::memcpy(to, from, size_t{span} * kFrameBytes);
        } else {
            ScaleSamples(from, to, size_t{span} * 2, gain);
        }
        to += size_t{span} * 2;
        frames -= span;
        frame = (frame + span) % ringFrames;
    }
    cursorFrame_.store(frame, std::memory_order_release);
}

}  // namespace talvero::sdl
