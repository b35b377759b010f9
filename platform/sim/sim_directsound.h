// The simulated DirectSound: the calls of platform/directsound/directsound_api.h on a simulated
// device, so that the Windows program's DirectSound sequence is tested on Linux. Control and
// inspection for those tests; what is heard, the injected failures and the clock are in
// sim_sound.h and sim_clock.h.
//
// The device behaves like an ideal DirectSound device (sim_sound.h): one looping buffer whose
// play cursor moves only while the buffer plays. Any operation can be made to fail, once or for
// good, with any result code (FailOnce, FailAlways of sim_sound.h).
#pragma once

#include <cstdint>

#include "platform/directsound/directsound_api.h"
#include "platform/sim/sim_sound.h"

namespace talvero::sim {

enum class SoundOperation {
    Create,
    CooperativeLevel,
    PrimaryBuffer,
    SetFormat,
    RingBuffer,
    Lock,
    Unlock,
    Play,
    Stop,
    GetCurrentPosition,
    Count
};
static_assert(static_cast<int>(SoundOperation::Count) <= kMaxOutputOperations);
// An operation made to fail without a code named (FailOnce, FailAlways) gives DirectSound's
// generic error.
template <>
constexpr int32_t kDefaultFailureCode<SoundOperation> = directsound::kSoundGenericError;

// What the device looks like from outside.
struct SoundDeviceSnapshot {
    bool deviceExists = false;
    bool primaryExists = false;
    bool ringExists = false;
    bool playing = false;
    platform::WindowHandle cooperativeWindow = nullptr;
    uint32_t cooperativeLevel = 0;
    directsound::WaveFormat primaryFormat{};
    directsound::WaveFormat ringFormat{};
    uint32_t ringFlags = 0;
    uint32_t ringBytes = 0;
    uint32_t playCursorInBytes = 0;
    int32_t volume = 0;
    int devicesCreated = 0;  // successful SoundCreate calls since the last reset
    int liveObjects = 0;     // objects created and not yet released
};

SoundDeviceSnapshot Snapshot();

// Puts the play cursor at a byte offset without playing anything.
void SetPlayCursor(uint32_t offsetInBytes);

}  // namespace talvero::sim
