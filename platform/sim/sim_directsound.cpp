// The simulated DirectSound behind directsound_api.h. One lock guards all of it, so a test
// thread may inspect it while the player thread plays.
#include "platform/sim/sim_directsound.h"

#include <mutex>

#include "platform/sim/sim_output_core.h"

namespace talvero::directsound {
// Plays the part of a sound device with one primary buffer and one looping ring. Each call takes
// the device's lock, and most then ask TakeFailure whether to fail before they change the snapshot
// or the ring. Sound is written through the pointer BufferLock gives into the ring's bytes, and
// the ring moves its cursor when a call makes it follow the simulated clock. Snapshot gives tests
// a copy of the resulting state, while the shared output functions reach the same device through
// TheOutputCore.
struct SoundDevice {
    int unused;
};
struct SoundBuffer {
    bool primary;
};
}  // namespace talvero::directsound

namespace talvero::sim {
namespace {

using directsound::kSoundGenericError;
using directsound::kSoundOk;
using directsound::SoundResult;

// The three objects are members whose addresses serve as handles, so nothing is allocated or freed
// by create and release. The primary flag tells the buffer calls which of the two buffers they
// were given.
struct Device : SimOutputCore {
    SoundDeviceSnapshot state;
    directsound::SoundDevice deviceObject{};
    directsound::SoundBuffer primaryObject{true};
    directsound::SoundBuffer ringObject{false};
};

Device& TheDevice() {
    static Device device;
    return device;
}

// Counts the call and reports an injected failure, if one is armed (kSoundOk when none is).
static_assert(kSoundOk == 0);
SoundResult TakeFailure(Device& d, SoundOperation operation) {
    return TakeInjectedFailure(d, static_cast<int>(operation));
}

// The snapshot's view of the ring's motion.
void CopyRingState(Device& d) {
    d.state.playing = d.ring.Playing();
    d.state.playCursorInBytes = d.ring.PositionInBytes();
}

}  // namespace

SimOutputCore& TheOutputCore() {
    return TheDevice();
}

// Takes no lock, since ResetSoundDevice calls it with the lock held and SpinLock would wait
// forever on a second lock by the same thread.
void ResetOwnState() {
    TheDevice().state = SoundDeviceSnapshot{};
}

SoundDeviceSnapshot Snapshot() {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    // The ring moves only when asked to follow the clock, so without this the copied cursor would
    // be as old as the last call.
    d.ring.FollowClock();
    CopyRingState(d);
    return d.state;
}

void SetPlayCursor(uint32_t offsetInBytes) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    // The ring first catches up and hands over what it played from the old position; the frames
    // jumped over are not heard.
    d.ring.SetPositionInBytes(offsetInBytes);
}

}  // namespace talvero::sim

namespace talvero::directsound {

using sim::Device;
using sim::SoundOperation;
using sim::TakeFailure;
using sim::TheDevice;

SoundResult SoundCreate(SoundDevice** device) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    *device = nullptr;
    // The call is counted whether it fails or not. The caller's pointer is already null here, so a
    // failed create leaves no old handle behind.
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
    // A failure returns before the window and level are stored, so the snapshot keeps the earlier
    // ones.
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
    // An injected failure comes before the checks of the description, so even a call with a bad
    // description is counted and uses up a one-time failure.
    if (SoundResult failure = TakeFailure(d, operation)) return failure;
    if (description.size != 20) return kSoundGenericError;
    if (primary) {
        d.state.primaryExists = true;
        *buffer = &d.primaryObject;
    } else {
        // Checked before any of the ring's state changes, so a refused description leaves an
        // existing ring as it was.
        if (description.format == nullptr || description.bufferBytes == 0)
            return kSoundGenericError;
        d.state.ringExists = true;
        d.state.ringFormat = *description.format;
        d.state.ringFlags = description.flags;
        d.state.ringBytes = description.bufferBytes;
        d.state.volume = 0;
        // Fresh DirectSound buffers need not be silent; fill with a pattern a test would notice.
        d.ring.Create(description.bufferBytes, description.format->blockAlign,
                      description.format->samplesPerSec, 0x5A);
        // Creating the ring stopped it and put its position at 0; the snapshot's copies are
        // brought in line.
        sim::CopyRingState(d);
        *buffer = &d.ringObject;
    }
    d.state.liveObjects++;
    return kSoundOk;
}

void SoundRelease(SoundDevice*) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    d.state.deviceExists = false;
    // Undoes only the live count; devicesCreated keeps its value, so a test can tell a second
    // creation from the first.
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
    std::vector<uint8_t>& ring = d.ring.Bytes();
    // The sum is made in 64 bits because in 32 bits offset 4294967295 plus size 2 would wrap to 1
    // and pass. A range may end exactly at the ring's end but not run past it, so the caller must
    // split a write that wraps.
    if (buffer->primary || static_cast<uint64_t>(offsetInBytes) + sizeInBytes > ring.size()) {
        return kSoundGenericError;
    }
    // Frames played up to now must be counted first, so that the handover below takes them with
    // their old bytes.
    d.ring.FollowClock();
    d.ring.HandOverHeard();  // before the caller writes over what was played
    *region = ring.data() + offsetInBytes;
    *regionSizeInBytes = sizeInBytes;
    return kSoundOk;
}

SoundResult BufferUnlock(SoundBuffer*, void*, uint32_t) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    // There is nothing to copy back, as the locked region is the ring's own memory.
    return TakeFailure(d, SoundOperation::Unlock);
}

SoundResult BufferRestore(SoundBuffer*) {
    // Has no entry in SoundOperation, so it is neither counted nor can be made to fail.
    return kSoundOk;
}

SoundResult BufferPlay(SoundBuffer*, uint32_t flags) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::Play)) return failure;
    // Playing once through is not simulated, so a play without the looping flag is refused and the
    // ring stays as it was.
    if ((flags & kPlayLooping) == 0) return kSoundGenericError;
    d.ring.Play();
    return kSoundOk;
}

SoundResult BufferStop(SoundBuffer*) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::Stop)) return failure;
    // The position is kept, so a later BufferPlay goes on from the same frame.
    d.ring.Stop();
    return kSoundOk;
}

SoundResult BufferSetVolume(SoundBuffer*, int32_t volumeInHundredthsDb) {
    Device& d = TheDevice();
    // A unique_lock, because RunVolumeHook releases it before it runs the hook. The volume is
    // stored first, so the hook can already see it in a Snapshot.
    std::unique_lock hold(d.lock);
    d.state.volume = volumeInHundredthsDb;
    sim::RunVolumeHook(d, hold);
    return kSoundOk;
}

SoundResult BufferGetCurrentPosition(SoundBuffer*, uint32_t* playCursorInBytes) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (SoundResult failure = TakeFailure(d, SoundOperation::GetCurrentPosition)) return failure;
    // After 10 ms of play from position 0 at 44100 Hz with 4-byte frames, the cursor is at 441
    // frames, or 1764 bytes, if the ring is longer than that.
    d.ring.FollowClock();
    *playCursorInBytes = d.ring.PositionInBytes();
    return kSoundOk;
}

void BufferRelease(SoundBuffer* buffer) {
    Device& d = TheDevice();
    std::lock_guard hold(d.lock);
    if (buffer->primary) {
        d.state.primaryExists = false;
    } else {
        // Destroying the ring hands over the last frames played, so they can still be read as
        // heard after the release.
        d.ring.Destroy();
        d.state.ringExists = false;
    }
    d.state.liveObjects--;
}

}  // namespace talvero::directsound
