// The simulated sound device behind the sound seam. One lock guards all of it, so a test
// thread may inspect it while the player thread plays.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/sim/sim_sound.h"
#include "platform/sound_device.h"
#include "platform/system_clock.h"

namespace talvero::platform {
struct SoundDevice {
    int unused;
};
struct SoundBuffer {
    bool primary;
};
}  // namespace talvero::platform

namespace talvero::sim {
namespace {

using platform::SoundResult;
using Clock = std::chrono::steady_clock;

constexpr int kOperationCount = static_cast<int>(SoundOperation::Count);

struct Failure {
    bool active = false;
    bool forever = false;
    SoundResult code = 0;
};

// The device is called on every 1 ms step of the feeder's wait, and tests look at it from other
// threads only now and then, for moments: a lock that costs two atomic operations when free
// keeps the steps of the virtual clock cheap.
class DeviceLock {
  public:
    void lock() {
        while (held_.exchange(true, std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    void unlock() { held_.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> held_{false};
};

struct Device {
    DeviceLock lock;  // protects everything below
    SoundDeviceSnapshot state;
    platform::SoundDevice deviceObject{};
    platform::SoundBuffer primaryObject{true};
    platform::SoundBuffer ringObject{false};
    std::vector<uint8_t> ring;
    std::vector<int16_t> heard;
    HeardSink sink = nullptr;
    void* sinkContext = nullptr;
    uint32_t heardRate = 0;
    Failure failures[kOperationCount];
    int calls[kOperationCount] = {};
    int sleeps = 0;
    // Cursor motion: thousandths of a frame not yet moved, so 44100 Hz moves 44.1 frames a ms.
    uint64_t pendingMilliFrames = 0;
    // Frames played but not yet handed to the sink or the heard samples (virtual time only):
    // `unheardFrames` frames of the ring from `unheardFromFrame` on.
    uint32_t unheardFromFrame = 0;
    uint64_t unheardFrames = 0;
    ClockMode clockMode = ClockMode::Virtual;
    uint32_t virtualMs = 0;
    Clock::time_point lastRealUpdate = Clock::now();
    SimHook timeHook = nullptr;
    void* timeHookContext = nullptr;
    uint32_t timeHookAtMs = 0;
    SimHook volumeHook = nullptr;
    void* volumeHookContext = nullptr;
};

Device& TheDevice() {
    static Device device;
    return device;
}

// Counts the call and reports an injected failure, if one is armed.
SoundResult TakeFailure(Device& d, SoundOperation operation) {
    int index = static_cast<int>(operation);
    d.calls[index]++;
    Failure& failure = d.failures[index];
    if (!failure.active) return platform::kSoundOk;
    if (!failure.forever) failure.active = false;
    return failure.code;
}

uint32_t FrameBytes(const Device& d) {
    return d.state.ringFormat.blockAlign;
}

// Hands the frames played since the last hand-over to the sink or the heard samples, walking
// the ring from where they began (they may wrap around it, even more than once).
void HandOverHeard(Device& d) {
    if (d.unheardFrames == 0) return;
    uint32_t frameBytes = FrameBytes(d);
    uint32_t ringFrames = static_cast<uint32_t>(d.ring.size()) / frameBytes;
    uint32_t frame = d.unheardFromFrame;
    uint64_t frames = d.unheardFrames;
    d.unheardFrames = 0;
    while (frames > 0) {
        // One contiguous span at a time: up to the end of the ring.
        uint32_t span = static_cast<uint32_t>(std::min<uint64_t>(frames, ringFrames - frame));
        const auto* samples =
            reinterpret_cast<const int16_t*>(d.ring.data() + size_t{frame} * frameBytes);
        if (d.sink != nullptr) {
            d.sink(samples, size_t{span} * 2, d.heardRate, d.sinkContext);
        } else {
            d.heard.insert(d.heard.end(), samples, samples + size_t{span} * 2);
        }
        frames -= span;
        frame = (frame + span) % ringFrames;
    }
}

// Plays frames: the cursor passes them and they are heard. In virtual time nothing else runs
// between two calls of the device, so the frames are handed over in one piece before anything
// could write the ring or look at what was heard; this keeps the 1 ms steps of the virtual
// clock cheap. In real time they are handed over at once, since a test may watch them come.
void PlayFrames(Device& d, uint64_t frames) {
    if (!d.state.playing || d.ring.empty() || frames == 0) return;
    uint32_t frameBytes = FrameBytes(d);
    uint32_t ringFrames = static_cast<uint32_t>(d.ring.size()) / frameBytes;
    uint32_t cursorFrame = d.state.playCursorInBytes / frameBytes;
    if (d.unheardFrames == 0) d.unheardFromFrame = cursorFrame;
    d.unheardFrames += frames;
    d.state.playCursorInBytes =
        static_cast<uint32_t>((cursorFrame + frames) % ringFrames) * frameBytes;
    if (d.clockMode == ClockMode::RealTime) HandOverHeard(d);
}

void AdvanceMilliseconds(Device& d, uint64_t milliseconds) {
    d.virtualMs += static_cast<uint32_t>(milliseconds);
    if (!d.state.playing) return;
    d.pendingMilliFrames += milliseconds * d.state.ringFormat.samplesPerSec;
    uint64_t frames = d.pendingMilliFrames / 1000;
    d.pendingMilliFrames %= 1000;
    PlayFrames(d, frames);
}

// In real-time mode the cursor catches up with the wall clock before every look at it.
void FollowRealTime(Device& d) {
    if (d.clockMode != ClockMode::RealTime) return;
    auto now = Clock::now();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - d.lastRealUpdate);
    if (elapsed.count() <= 0) return;
    d.lastRealUpdate += elapsed;
    AdvanceMilliseconds(d, static_cast<uint64_t>(elapsed.count()));
}

}  // namespace

void ResetSoundDevice() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.state = SoundDeviceSnapshot{};
    d.unheardFrames = 0;
    d.ring.clear();
    d.heard.clear();
    d.heardRate = 0;
    d.sink = nullptr;
    d.sinkContext = nullptr;
    for (auto& failure : d.failures)
        failure = Failure{};
    for (auto& count : d.calls)
        count = 0;
    d.sleeps = 0;
    d.pendingMilliFrames = 0;
    d.clockMode = ClockMode::Virtual;
    d.virtualMs = 0;
    d.lastRealUpdate = Clock::now();
    d.timeHook = nullptr;
    d.volumeHook = nullptr;
}

void CallAtVirtualTime(uint32_t atMs, SimHook hook, void* context) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.timeHook = hook;
    d.timeHookContext = context;
    d.timeHookAtMs = atMs;
}

void CallAfterNextSetVolume(SimHook hook, void* context) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.volumeHook = hook;
    d.volumeHookContext = context;
}

void FailOnce(SoundOperation operation, SoundResult code) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.failures[static_cast<int>(operation)] = Failure{true, false, code};
}

void FailAlways(SoundOperation operation, SoundResult code) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.failures[static_cast<int>(operation)] = Failure{true, true, code};
}

void StopFailing(SoundOperation operation) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.failures[static_cast<int>(operation)] = Failure{};
}

int CallCount(SoundOperation operation) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    return d.calls[static_cast<int>(operation)];
}

int SleepCallCount() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    return d.sleeps;
}

SoundDeviceSnapshot Snapshot() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    FollowRealTime(d);
    return d.state;
}

std::vector<uint8_t> RingContents() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    return d.ring;
}

std::vector<int16_t> HeardSamples() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    FollowRealTime(d);
    HandOverHeard(d);
    return d.heard;
}

uint32_t HeardSampleRate() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    return d.heardRate;
}

void SetHeardSink(HeardSink sink, void* context) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    HandOverHeard(d);
    d.sink = sink;
    d.sinkContext = context;
}

void AdvancePlayCursor(uint32_t frames) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    PlayFrames(d, frames);
}

void SetPlayCursor(uint32_t offsetInBytes) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    HandOverHeard(d);
    d.state.playCursorInBytes = offsetInBytes;
}

void SetClockMode(ClockMode mode) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.clockMode = mode;
    d.lastRealUpdate = Clock::now();
}

uint32_t VirtualTimeMs() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    return d.virtualMs;
}

}  // namespace talvero::sim

namespace talvero::platform {

using sim::Device;
using sim::SoundOperation;
using sim::TakeFailure;
using sim::TheDevice;

SoundResult SoundCreate(SoundDevice** device) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    *device = nullptr;
    if (SoundResult failure = TakeFailure(d, SoundOperation::Create)) return failure;
    d.state.deviceExists = true;
    d.state.devicesCreated++;
    d.state.liveObjects++;
    *device = &d.deviceObject;
    return kSoundOk;
}

SoundResult SoundSetCooperativeLevel(SoundDevice*, WindowHandle window, uint32_t level) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::CooperativeLevel)) return failure;
    d.state.cooperativeWindow = window;
    d.state.cooperativeLevel = level;
    return kSoundOk;
}

SoundResult SoundCreateBuffer(SoundDevice*, const BufferDescription& description,
                              SoundBuffer** buffer) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    *buffer = nullptr;
    bool primary = (description.flags & kBufferPrimary) != 0;
    SoundOperation operation = primary ? SoundOperation::PrimaryBuffer : SoundOperation::RingBuffer;
    if (SoundResult failure = TakeFailure(d, operation)) return failure;
    if (description.size != 20) return kSoundGenericError;
    if (primary) {
        d.state.primaryExists = true;
        *buffer = &d.primaryObject;
    } else {
        if (description.format == nullptr || description.bufferBytes == 0)
            return kSoundGenericError;
        HandOverHeard(d);  // from the ring and in the format they were played in
        d.state.ringExists = true;
        d.state.ringFormat = *description.format;
        d.state.ringFlags = description.flags;
        d.state.ringBytes = description.bufferBytes;
        d.state.playCursorInBytes = 0;
        d.state.playing = false;
        d.state.volume = 0;
        d.pendingMilliFrames = 0;
        // Fresh DirectSound buffers need not be silent; fill with a pattern a test would notice.
        d.ring.assign(description.bufferBytes, 0x5A);
        d.heardRate = description.format->samplesPerSec;
        *buffer = &d.ringObject;
    }
    d.state.liveObjects++;
    return kSoundOk;
}

void SoundRelease(SoundDevice*) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.state.deviceExists = false;
    d.state.liveObjects--;
}

SoundResult BufferSetFormat(SoundBuffer*, const WaveFormat& format) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::SetFormat)) return failure;
    d.state.primaryFormat = format;
    return kSoundOk;
}

SoundResult BufferLock(SoundBuffer* buffer, uint32_t offsetInBytes, uint32_t sizeInBytes,
                       void** region, uint32_t* regionSizeInBytes) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    *region = nullptr;
    *regionSizeInBytes = 0;
    if (SoundResult failure = TakeFailure(d, SoundOperation::Lock)) return failure;
    if (buffer->primary || static_cast<uint64_t>(offsetInBytes) + sizeInBytes > d.ring.size()) {
        return kSoundGenericError;
    }
    FollowRealTime(d);
    HandOverHeard(d);  // before the caller writes over what was played
    *region = d.ring.data() + offsetInBytes;
    *regionSizeInBytes = sizeInBytes;
    return kSoundOk;
}

SoundResult BufferUnlock(SoundBuffer*, void*, uint32_t) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    return TakeFailure(d, SoundOperation::Unlock);
}

SoundResult BufferRestore(SoundBuffer*) {
    return kSoundOk;
}

SoundResult BufferPlay(SoundBuffer*, uint32_t flags) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::Play)) return failure;
    if ((flags & kPlayLooping) == 0) return kSoundGenericError;
    FollowRealTime(d);
    d.state.playing = true;
    return kSoundOk;
}

SoundResult BufferStop(SoundBuffer*) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::Stop)) return failure;
    FollowRealTime(d);
    HandOverHeard(d);
    d.state.playing = false;
    d.pendingMilliFrames = 0;
    return kSoundOk;
}

SoundResult BufferSetVolume(SoundBuffer*, int32_t volumeInHundredthsDb) {
    Device& d = TheDevice();
    std::unique_lock hold(d.lock);
    d.state.volume = volumeInHundredthsDb;
    sim::SimHook hook = std::exchange(d.volumeHook, nullptr);
    void* context = d.volumeHookContext;
    hold.unlock();
    if (hook != nullptr) hook(context);
    return kSoundOk;
}

SoundResult BufferGetCurrentPosition(SoundBuffer*, uint32_t* playCursorInBytes) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::GetCurrentPosition)) return failure;
    FollowRealTime(d);
    *playCursorInBytes = d.state.playCursorInBytes;
    return kSoundOk;
}

void BufferRelease(SoundBuffer* buffer) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    HandOverHeard(d);
    if (buffer->primary) {
        d.state.primaryExists = false;
    } else {
        d.state.ringExists = false;
        d.state.playing = false;
    }
    d.state.liveObjects--;
}

void Sleep(uint32_t milliseconds) {
    Device& d = TheDevice();
    std::unique_lock hold(d.lock);
    d.sleeps++;
    if (d.clockMode == sim::ClockMode::Virtual) {
        sim::AdvanceMilliseconds(d, milliseconds);
        if (d.timeHook != nullptr && d.virtualMs >= d.timeHookAtMs) {
            sim::SimHook hook = std::exchange(d.timeHook, nullptr);
            void* context = d.timeHookContext;
            hold.unlock();
            hook(context);
        }
        return;
    }
    hold.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t TickCountMs() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (d.clockMode == sim::ClockMode::Virtual) return d.virtualMs;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace talvero::platform
