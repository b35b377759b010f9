// The functions of sim_sound.h over the core of the linked simulated output.
#include "platform/sim/sim_output_core.h"

#include <utility>

namespace talvero::sim {

void ResetOutputCore(SimOutputCore& core) {
    core.ring.Reset();
    core.volumeHook = nullptr;
}

void RunVolumeHook(SimOutputCore& core, std::unique_lock<SpinLock>& hold) {
    SimHook hook = std::exchange(core.volumeHook, nullptr);
    void* context = core.volumeHookContext;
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
    return core.ring.Bytes();
}

std::vector<int16_t> HeardSamples() {
    SimOutputCore& core = TheOutputCore();
    std::lock_guard hold(core.lock);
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
    core.ring.FollowClock();
    core.ring.PlayFrames(frames);
}

}  // namespace talvero::sim
