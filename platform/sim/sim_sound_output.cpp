// The simulated sound output behind platform/sound_output.h. One lock guards the output, so a
// test thread may inspect it while the player thread plays; the wait has its own.
#include "platform/sim/sim_sound_output.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/sim/sim_lock.h"
#include "platform/sim/sim_ring.h"

namespace talvero::sim {
namespace {

constexpr int kOperationCount = static_cast<int>(OutputOperation::Count);
constexpr uint32_t kFrameBytes = 4;

struct Failure {
    bool active = false;
    bool forever = false;
};

struct Output {
    SpinLock lock;  // protects everything below
    SoundOutputSnapshot state;
    SimRing ring;
    Failure failures[kOperationCount];
    int calls[kOperationCount] = {};
    int waits = 0;
    SimHook volumeHook = nullptr;
    void* volumeHookContext = nullptr;
};

Output& TheOutput() {
    static Output output;
    return output;
}

// The waiter's wake: a real condition, for real-time mode.
struct Waiter {
    std::mutex lock;  // protects woken
    std::condition_variable wake;
    bool woken = false;
};

Waiter& TheWaiter() {
    static Waiter waiter;
    return waiter;
}

bool TakeWake() {
    Waiter& w = TheWaiter();
    std::lock_guard hold(w.lock);
    return std::exchange(w.woken, false);
}

// Counts the call; true when an injected failure is armed for it.
bool TakeFailure(Output& o, OutputOperation operation) {
    int index = static_cast<int>(operation);
    o.calls[index]++;
    Failure& failure = o.failures[index];
    if (!failure.active) return false;
    if (!failure.forever) failure.active = false;
    return true;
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

}  // namespace

void ResetSoundDevice() {
    {
        Output& o = TheOutput();
        std::lock_guard hold(o.lock);
        o.state = SoundOutputSnapshot{};
        o.ring.Reset();
        for (auto& failure : o.failures)
            failure = Failure{};
        for (auto& count : o.calls)
            count = 0;
        o.waits = 0;
        o.volumeHook = nullptr;
    }
    TakeWake();
    ResetClock();
}

void CallAfterNextSetVolume(SimHook hook, void* context) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.volumeHook = hook;
    o.volumeHookContext = context;
}

void FailOnce(OutputOperation operation) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.failures[static_cast<int>(operation)] = Failure{true, false};
}

void FailAlways(OutputOperation operation) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.failures[static_cast<int>(operation)] = Failure{true, true};
}

void StopFailing(OutputOperation operation) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.failures[static_cast<int>(operation)] = Failure{};
}

int CallCount(OutputOperation operation) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    return o.calls[static_cast<int>(operation)];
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

std::vector<uint8_t> RingContents() {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    return o.ring.Bytes();
}

std::vector<int16_t> HeardSamples() {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    return o.ring.Heard();
}

uint32_t HeardSampleRate() {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    return o.ring.HeardRate();
}

void SetHeardSink(HeardSink sink, void* context) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.ring.SetSink(sink, context);
}

void AdvancePlayCursor(uint32_t frames) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.ring.FollowClock();
    o.ring.PlayFrames(frames);
}

void SetHeardFrame(uint32_t frame) {
    Output& o = TheOutput();
    std::lock_guard hold(o.lock);
    o.ring.SetPositionInBytes(frame * kFrameBytes);
}

}  // namespace talvero::sim

namespace talvero::platform {

using sim::OutputOperation;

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
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::Write)) return 0;
    if (!o.state.open || slot >= o.state.chunkCount) return 0;
    o.ring.FollowClock();
    o.ring.HandOverHeard();  // before the chunk's old sound is written over
    memcpy(o.ring.Bytes().data() + size_t{slot} * sim::ChunkBytes(o), frames, sim::ChunkBytes(o));
    return 1;
}

int32_t SilenceSoundRing() {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::Silence)) return 0;
    if (!o.state.open) return 0;
    o.ring.FollowClock();
    o.ring.HandOverHeard();
    std::vector<uint8_t>& bytes = o.ring.Bytes();
    std::fill(bytes.begin(), bytes.end(), uint8_t{0});
    return 1;
}

int32_t StartSoundOutput() {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::Start)) return 0;
    if (!o.state.open) return 0;
    o.ring.Play();
    return 1;
}

int32_t StopSoundOutput() {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::Stop)) return 0;
    if (!o.state.open) return 0;
    o.ring.Stop();
    return 1;
}

int32_t GetHeardChunk(uint32_t* slot) {
    sim::Output& o = sim::TheOutput();
    std::lock_guard hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::HeardChunk)) return 0;
    if (!o.state.open) return 0;
    *slot = sim::HeardChunkNow(o, nullptr);
    return 1;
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
    if (sim::TakeWake()) return;
    if (sim::ReadClock().realTime) {
        // One real wait: until the position should have left its chunk, a wake, or the limit.
        uint32_t waitInMs =
            msToNextChunk != 0 && msToNextChunk < limitInMs ? msToNextChunk : limitInMs;
        sim::Waiter& w = sim::TheWaiter();
        std::unique_lock hold(w.lock);
        w.wake.wait_for(hold, std::chrono::milliseconds(waitInMs), [&] { return w.woken; });
        w.woken = false;
        return;
    }
    // Virtual time, a millisecond at a time, so that a test's hook runs at its exact moment.
    for (uint32_t waited = 0; waited < limitInMs; ++waited) {
        sim::AdvanceClock(1);
        if (sim::TakeWake()) return;
        if (!open) continue;
        std::lock_guard hold(o.lock);
        if (!o.state.open || sim::HeardChunkNow(o, nullptr) != startChunk) return;
    }
}

void WakeSoundWaiter() {
    sim::Waiter& w = sim::TheWaiter();
    {
        std::lock_guard hold(w.lock);
        w.woken = true;
    }
    w.wake.notify_all();
}

int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    sim::Output& o = sim::TheOutput();
    std::unique_lock hold(o.lock);
    if (sim::TakeFailure(o, OutputOperation::SetLevel)) return 0;
    if (!o.state.open) return 0;
    o.state.volume = volumeInHundredthsDb;
    sim::SimHook hook = std::exchange(o.volumeHook, nullptr);
    void* context = o.volumeHookContext;
    hold.unlock();
    if (hook != nullptr) hook(context);
    return 1;
}

}  // namespace talvero::platform
