// Control and inspection of the simulated sound device, for tests and the render tool.
//
// The device behaves like an ideal DirectSound device: one looping buffer whose play cursor moves
// only while the buffer plays. The cursor is moved by AdvancePlayCursor, or by the clock: in
// virtual mode every millisecond of Sleep moves it by sample rate / 1000 frames (the fractions
// are carried), in real-time mode Sleep really sleeps and the cursor follows the wall clock.
// Every frame the cursor passes while playing is recorded: that is what the listener hears.
// Any operation can be made to fail, once or for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_device.h"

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

enum class ClockMode { Virtual, RealTime };

// What the device looks like from outside.
struct SoundDeviceSnapshot {
    bool deviceExists = false;
    bool primaryExists = false;
    bool ringExists = false;
    bool playing = false;
    platform::WindowHandle cooperativeWindow = nullptr;
    uint32_t cooperativeLevel = 0;
    platform::WaveFormat primaryFormat{};
    platform::WaveFormat ringFormat{};
    uint32_t ringFlags = 0;
    uint32_t ringBytes = 0;
    uint32_t playCursorInBytes = 0;
    int32_t volume = 0;
    int devicesCreated = 0;  // successful SoundCreate calls since the last reset
    int liveObjects = 0;     // objects created and not yet released
};

// Releases nothing the engine holds; forgets all device state, failures, counters, the capture
// and the message queue, and returns the clock to virtual mode at time 0.
void ResetSoundDevice();

// The next call of the operation fails with the code (once), or every call does (forever).
void FailOnce(SoundOperation operation, platform::SoundResult code = platform::kSoundGenericError);
void FailAlways(SoundOperation operation,
                platform::SoundResult code = platform::kSoundGenericError);
void StopFailing(SoundOperation operation);

int CallCount(SoundOperation operation);
int SleepCallCount();

SoundDeviceSnapshot Snapshot();
// The ring's bytes as they are now (empty when there is no ring).
std::vector<uint8_t> RingContents();
// Every frame heard so far, interleaved left/right.
std::vector<int16_t> HeardSamples();
// The ring's sample rate when it was last created (0 before).
uint32_t HeardSampleRate();
// Sends what is heard to a sink instead of keeping it (for long renders): interleaved samples,
// their count and the ring's sample rate. nullptr goes back to keeping it. The sink runs inside
// the device and must not call back into it.
using HeardSink = void (*)(const int16_t* samples, size_t count, uint32_t sampleRate,
                           void* context);
void SetHeardSink(HeardSink sink, void* context);

// Moves the play cursor by frames; only a playing buffer moves, and what it passes is heard.
void AdvancePlayCursor(uint32_t frames);
// Puts the play cursor at a byte offset without playing anything.
void SetPlayCursor(uint32_t offsetInBytes);

void SetClockMode(ClockMode mode);
uint32_t VirtualTimeMs();

// Test hooks, each called once, outside the device's lock, on the thread using the device: when
// Sleep brings the virtual clock to atMs, or right after the next SetVolume (to act in the gap
// between a request being read and cleared).
using SimHook = void (*)(void* context);
void CallAtVirtualTime(uint32_t atMs, SimHook hook, void* context);
void CallAfterNextSetVolume(SimHook hook, void* context);

}  // namespace talvero::sim
