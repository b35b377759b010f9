// The functions of sim_sound.h over the core of the linked simulated output.
#include "platform/sim/sim_output_core.h"

#include <utility>

namespace talvero::sim {

namespace {

// Forgets the ring, its capture included, the volume hook, the failures and the counted calls.
// With the lock held.
void ResetOutputCore(SimOutputCore& core) {
    core.ring.Reset();
    // The context may keep its old value, since it is passed on only together with a hook.
    core.volumeHook = nullptr;
    for (auto& failure : core.failures)
        failure = InjectedFailure{};
    for (auto& count : core.calls)
        count = 0;
}

}  // namespace

int32_t TakeInjectedFailure(SimOutputCore& core, int operation) {
    // Counted before the failure is looked at, so failed calls are included. The operation indexes
    // both arrays unchecked and must be below kMaxOutputOperations.
    core.calls[operation]++;
    InjectedFailure& failure = core.failures[operation];
    if (!failure.active) return 0;
    // Only the active flag is cleared, so the code is still there to return; the next call then
    // succeeds.
    if (!failure.forGood) failure.active = false;
    return failure.code;
}

void ArmFailure(int operation, bool forGood, int32_t code) {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    // Replaces a failure already armed for this operation; failures do not queue up.
    core.failures[operation] = InjectedFailure{true, forGood, code};
}

void DisarmFailure(int operation) {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    // The count of calls stays as it is.
    core.failures[operation] = InjectedFailure{};
}

int CountedCalls(int operation) {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    return core.calls[operation];
}

void ResetSoundDevice() {
    {
        SimOutputCore& core = TheOutputCore();
        std::lock_guard hold(core.lock);
        ResetOutputCore(core);
        ResetOwnState();
    }
    // Runs after the block above has released the output's lock.
    ResetClock();
}

void RunVolumeHook(SimOutputCore& core, std::unique_lock<SpinLock>& hold) {
    // Taking the hook out under the lock makes it run once and lets it arm another for the next
    // volume change.
    SimHook hook = std::exchange(core.volumeHook, nullptr);
    void* context = core.volumeHookContext;
    // The lock is not taken again, so the caller must not touch the output's state afterwards.
    hold.unlock();
    if (hook != nullptr) hook(context);
}

void CallAfterNextSetVolume(SimHook hook, void* context) {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    core.volumeHook = hook;
    core.volumeHookContext = context;
}

std::vector<uint8_t> RingContents() {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    // Needs no catching up with the clock, since playing moves the position but leaves the bytes
    // alone.
    return core.ring.Bytes();
}

std::vector<int16_t> HeardSamples() {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    // Heard first catches up with the clock. Samples that went to a sink are not in this list.
    return core.ring.Heard();
}

uint32_t HeardSampleRate() {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    return core.ring.HeardRate();
}

void SetHeardSink(HeardSink sink, void* context) {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    core.ring.SetSink(sink, context);
}

void AdvancePlayCursor(uint32_t frames) {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
    // Time already gone by is played first, so the frames added by hand follow it. A ring that is
    // not playing stays where it is.
    core.ring.FollowClock();
    core.ring.PlayFrames(frames);
}

}  // namespace talvero::sim
