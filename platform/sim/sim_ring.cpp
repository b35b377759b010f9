#include "platform/sim/sim_ring.h"

#include <algorithm>

namespace talvero::sim {

void SimRing::Create(uint32_t bytes, uint32_t frameBytes, uint32_t sampleRate, uint8_t fill) {
    HandOverHeard();  // from the old ring and in the format it was played in
    bytes_.assign(bytes, fill);
    exists_ = true;
    playing_ = false;
    frameBytes_ = frameBytes;
    sampleRate_ = sampleRate;
    positionInBytes_ = 0;
    pendingMilliFrames_ = 0;
    heardRate_ = sampleRate;
    FollowClock();
}

void SimRing::Destroy() {
    FollowClock();
    HandOverHeard();
    exists_ = false;
    playing_ = false;
}

void SimRing::Reset() {
    *this = SimRing{};
}

void SimRing::FollowClock() {
    ClockReading clock = ReadClock();
    realTime_ = clock.realTime;
    if (!synced_ || clock.epoch != clockEpoch_) {
        synced_ = true;
        clockEpoch_ = clock.epoch;
        clockMs_ = clock.nowMs;
        return;
    }
    uint64_t elapsed = clock.nowMs - clockMs_;
    clockMs_ = clock.nowMs;
    if (!playing_ || elapsed == 0) return;
    pendingMilliFrames_ += elapsed * sampleRate_;
    uint64_t frames = pendingMilliFrames_ / 1000;
    pendingMilliFrames_ %= 1000;
    PlayFrames(frames);
}

void SimRing::Play() {
    FollowClock();
    playing_ = true;
}

void SimRing::Stop() {
    FollowClock();
    HandOverHeard();
    playing_ = false;
    pendingMilliFrames_ = 0;
}

void SimRing::SetPositionInBytes(uint32_t offset) {
    FollowClock();
    HandOverHeard();
    positionInBytes_ = offset;
}

// In virtual time nothing else runs between two calls of the output, so the frames are handed
// over in one piece before anything could write the ring or look at what was heard; this keeps
// the 1 ms steps of the virtual clock cheap. In real time they are handed over at once, since a
// test may watch them come.
void SimRing::PlayFrames(uint64_t frames) {
    if (!playing_ || !exists_ || bytes_.empty() || frames == 0) return;
    uint32_t ringFrames = static_cast<uint32_t>(bytes_.size()) / frameBytes_;
    uint32_t positionFrame = positionInBytes_ / frameBytes_;
    if (unheardFrames_ == 0) unheardFromFrame_ = positionFrame;
    unheardFrames_ += frames;
    positionInBytes_ = static_cast<uint32_t>((positionFrame + frames) % ringFrames) * frameBytes_;
    if (realTime_) HandOverHeard();
}

// Walks the ring from where the unheard frames began (they may wrap around it, even more than
// once).
void SimRing::HandOverHeard() {
    if (unheardFrames_ == 0) return;
    uint32_t ringFrames = static_cast<uint32_t>(bytes_.size()) / frameBytes_;
    uint32_t frame = unheardFromFrame_;
    uint64_t frames = unheardFrames_;
    unheardFrames_ = 0;
    while (frames > 0) {
        // One contiguous span at a time: up to the end of the ring.
        uint32_t span = static_cast<uint32_t>(std::min<uint64_t>(frames, ringFrames - frame));
        const auto* samples =
            reinterpret_cast<const int16_t*>(bytes_.data() + size_t{frame} * frameBytes_);
        if (sink_ != nullptr) {
            sink_(samples, size_t{span} * 2, heardRate_, sinkContext_);
        } else {
            heard_.insert(heard_.end(), samples, samples + size_t{span} * 2);
        }
        frames -= span;
        frame = (frame + span) % ringFrames;
    }
}

std::vector<int16_t> SimRing::Heard() {
    FollowClock();
    HandOverHeard();
    return heard_;
}

void SimRing::SetSink(HeardSink sink, void* context) {
    HandOverHeard();
    sink_ = sink;
    sinkContext_ = context;
}

}  // namespace talvero::sim
