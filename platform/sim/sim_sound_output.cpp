// The simulated sound output behind platform/sound_output.h. One lock guards the output, so a
// test thread may inspect it while the player thread plays; the wait has its own.
#include "platform/sim/sim_sound_output.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/sim/sim_output_core.h"
#include "platform/sim/sim_wake.h"

namespace talvero::sim {
namespace {

constexpr uint32_t kFrameBytes = 4;

struct Output : SimOutputCore {
    SoundOutputSnapshot state;
    std::string nameForNextOpen;
    FinishHook finishHook = nullptr;
    void* finishContext = nullptr;
    int waits = 0;
    SimWake waiterWake;  // the wait of WaitForSoundProgress; its own lock
};

Output& TheOutput() {
    static Output output;
    return output;
}

// Counts the call; true when an injected failure is armed for it.
bool TakeFailure(Output& o, OutputOperation operation) {
    return TakeInjectedFailure(o, static_cast<int>(operation)) != 0;
}

uint32_t ChunkBytes(const Output& o) {
    return o.state.chunkFrames * kFrameBytes;
}

// The chunk being heard, and the milliseconds until the position leaves it (0 when it does not
// move).
uint32_t HeardChunkNow(Output& o, uint32_t* msToNextChunk) {
    o.ring.FollowClock();
    uint32_t frame = o.ring.PositionInFrames();
    uint32_t chunk = frame / o.state.chunkFrames;
    if (msToNextChunk != nullptr) {
        uint32_t framesLeft = o.state.chunkFrames - frame % o.state.chunkFrames;
        *msToNextChunk = o.ring.Playing()
                             ? (framesLeft * 1000 + o.state.sampleRate - 1) / o.state.sampleRate
                             : 0;
    }
    return chunk;
}

// Every operation of the seam but Open: counted, failing when a failure is armed for it or no
// output is open; otherwise `act` does it, with the lock held, and gives the result.
template <typename Act>
int32_t RunOperation(OutputOperation operation, Act act) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    if (TakeFailure(o, operation)) return 0;
    if (!o.state.open) return 0;
    return act(o);
}

}  // namespace

SimOutputCore& TheOutputCore() {
    return TheOutput();
}

void ResetOwnState() {
    Output& o = TheOutput();
    o.state = SoundOutputSnapshot{};
    o.nameForNextOpen.clear();
    o.finishHook = nullptr;
    o.finishContext = nullptr;
    o.waits = 0;
    o.waiterWake.Take();  // its own lock, which no one holds while taking the output's
}

int WaitCallCount() {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    return o.waits;
}

SoundOutputSnapshot Snapshot() {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.ring.FollowClock();
    o.state.playing = o.ring.Playing();
    o.state.heardFrame = o.ring.PositionInFrames();
    return o.state;
}

void SetFinishHook(FinishHook hook, void* context) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.finishHook = hook;
    o.finishContext = context;
}

void SetHeardFrame(uint32_t frame) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.ring.SetPositionInBytes(frame * kFrameBytes);
}

}  // namespace talvero::sim

namespace talvero::platform {

using sim::OutputOperation;

void NameSoundOutput(const char* path) {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    o.nameForNextOpen = path != nullptr ? path : "";
}

int32_t OpenSoundOutput(WindowHandle owner, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount) {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::Open)) return 0;
    if (o.state.open || sampleRate == 0 || chunkFrames == 0 || chunkCount == 0) return 0;
    o.state.open = true;
    o.state.owner = owner;
    o.state.sampleRate = sampleRate;
    o.state.chunkFrames = chunkFrames;
    o.state.chunkCount = chunkCount;
    o.state.volume = 0;
    o.state.outputsOpened++;
    o.state.name = o.nameForNextOpen;
    o.ring.Create(chunkFrames * chunkCount * sim::kFrameBytes, sim::kFrameBytes, sampleRate, 0);
    return 1;
}

void CloseSoundOutput() {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (!o.state.open) return;
    o.ring.Destroy();
    o.state.open = false;
    o.state.playing = false;
}

int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames) {
    return sim::RunOperation(OutputOperation::Write, [&](sim::Output& o) {
        if (slot >= o.state.chunkCount) return 0;
        o.ring.FollowClock();
        o.ring.HandOverHeard();  // before the chunk's old sound is written over
        memcpy(o.ring.Bytes().data() + size_t{slot} * sim::ChunkBytes(o), frames,
               sim::ChunkBytes(o));
        return 1;
    });
}

int32_t SilenceSoundRing() {
    return sim::RunOperation(OutputOperation::Silence, [](sim::Output& o) {
        o.ring.FollowClock();
        o.ring.HandOverHeard();
        std::vector<uint8_t>& bytes = o.ring.Bytes();
        std::fill(bytes.begin(), bytes.end(), uint8_t{0});
        return 1;
    });
}

int32_t StartSoundOutput() {
    return sim::RunOperation(OutputOperation::Start, [](sim::Output& o) {
        o.ring.Play();
        return 1;
    });
}

// An ideal device holds nothing past its heard position.
int32_t FinishSoundOutput() {
    sim::Output& o = sim::TheOutput();
    sim::FinishHook hook = nullptr;
    void* context = nullptr;
    {
        std::lock_guard hold(o.lock);
        o.state.finishes++;
        if (!o.state.open) return 0;
        hook = o.finishHook;
        context = o.finishContext;
    }
    return hook != nullptr ? hook(context) : 1;
}

int32_t StopSoundOutput() {
    return sim::RunOperation(OutputOperation::Stop, [](sim::Output& o) {
        o.ring.Stop();
        return 1;
    });
}

int32_t GetHeardChunk(uint32_t* slot) {
    return sim::RunOperation(OutputOperation::HeardChunk, [&](sim::Output& o) {
        *slot = sim::HeardChunkNow(o, nullptr);
        return 1;
    });
}

void WaitForSoundProgress(uint32_t limitInMs) {
    sim::Output& o = sim::TheOutput();
    uint32_t startChunk = 0;
    uint32_t msToNextChunk = 0;
    bool open = false;
    {
        std::lock_guard hold(o.lock);
        o.waits++;
        open = o.state.open;
        if (open) startChunk = sim::HeardChunkNow(o, &msToNextChunk);
    }
    if (o.waiterWake.Take()) return;
    if (sim::ReadClock().realTime) {
        // One real wait: until the position should have left its chunk, a wake, or the limit.
        uint32_t waitInMs =
            msToNextChunk != 0 && msToNextChunk < limitInMs ? msToNextChunk : limitInMs;
        o.waiterWake.WaitFor(waitInMs);
        return;
    }
    // Virtual time, a millisecond at a time, so that a test's hook runs at its exact moment.
    for (uint32_t waited = 0; waited < limitInMs; ++waited) {
        sim::AdvanceClock(1);
        if (o.waiterWake.Take()) return;
        if (!open) continue;
        std::lock_guard hold(o.lock);
        if (!o.state.open || sim::HeardChunkNow(o, nullptr) != startChunk) return;
    }
}

void WakeSoundWaiter() {
    sim::TheOutput().waiterWake.Signal();
}

int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    sim::Output& o = sim::TheOutput();
    std::unique_lock hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::SetLevel)) return 0;
    if (!o.state.open) return 0;
    o.state.volume = volumeInHundredthsDb;
    sim::RunVolumeHook(o, hold);
    return 1;
}

}  // namespace talvero::platform
