// The looping ring that both simulated outputs play: its bytes, its play position moving on the
// simulated clock, and the capture of what it plays. Not locked: each output guards its ring
// with its own lock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sim/sim_sound.h"

namespace talvero::sim {

class SimRing {
  public:
    // A ring of `bytes` bytes, each `fill`, of frames of frameBytes at sampleRate; not playing,
    // position 0. What the previous ring played is handed over first.
    void Create(uint32_t bytes, uint32_t frameBytes, uint32_t sampleRate, uint8_t fill);
    // Hands over what was heard and stops; the bytes stay for inspection.
    void Destroy();
    // Forgets everything, the capture included.
    void Reset();

    bool Exists() const { return exists_; }
    bool Playing() const { return playing_; }
    uint32_t SampleRate() const { return sampleRate_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

    // Catches up with the clock: a playing ring plays the time gone by since it last looked.
    void FollowClock();
    void Play();
    // Stops at once; a fraction of a frame not yet played is dropped.
    void Stop();
    uint32_t PositionInBytes() const { return positionInBytes_; }
    uint32_t PositionInFrames() const { return positionInBytes_ / frameBytes_; }
    void SetPositionInBytes(uint32_t offset);
    // Plays frames at once (a test moving the position by hand).
    void PlayFrames(uint64_t frames);
    // Before anything writes over frames that were played, or looks at what was heard.
    void HandOverHeard();

    std::vector<int16_t> Heard();
    uint32_t HeardRate() const { return heardRate_; }
    void SetSink(HeardSink sink, void* context);

  private:
    std::vector<uint8_t> bytes_;
    bool exists_ = false;
    bool playing_ = false;
    uint32_t frameBytes_ = 4;
    uint32_t sampleRate_ = 0;
    uint32_t positionInBytes_ = 0;
    // Thousandths of a frame not yet played, so that 44100 Hz moves 44.1 frames a millisecond.
    uint64_t pendingMilliFrames_ = 0;
    // Where the clock was when the ring last looked, in which epoch of the clock.
    bool synced_ = false;
    uint32_t clockEpoch_ = 0;
    uint64_t clockMs_ = 0;
    bool realTime_ = false;
    // Frames played but not yet handed to the sink or the heard samples (virtual time only):
    // `unheardFrames_` frames of the ring from `unheardFromFrame_` on.
    uint32_t unheardFromFrame_ = 0;
    uint64_t unheardFrames_ = 0;
    std::vector<int16_t> heard_;
    HeardSink sink_ = nullptr;
    void* sinkContext_ = nullptr;
    uint32_t heardRate_ = 0;
};

}  // namespace talvero::sim
