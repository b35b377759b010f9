// The simulated sound output: the seam of platform/sound_output.h itself, on the simulated
// clock, for the engine's playback tests and the render tool. Control and inspection; what is
// heard, the injected failures and the clock are in sim_sound.h and sim_clock.h.
//
// WaitForSoundProgress on the virtual clock moves the clock on a millisecond at a time until the
// heard chunk changes, a wake arrives or the limit is reached, so a whole file plays in no real
// time; in real-time mode it really waits for the same. Any operation of the seam can be made to
// fail, once or for good (FailOnce, FailAlways of sim_sound.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/sim_sound.h"
#include "platform/sound_output.h"

namespace talvero::sim {

// The operations that can be made to fail (FailOnce and the others of sim_sound.h).
enum class OutputOperation { Open, Write, Silence, Start, Stop, HeardChunk, SetLevel, Count };
static_assert(static_cast<int>(OutputOperation::Count) <= kMaxOutputOperations);

// What the output looks like from outside.
struct SoundOutputSnapshot {
    bool open = false;
    bool playing = false;
    platform::WindowHandle owner = nullptr;
    uint32_t sampleRate = 0;
    uint32_t chunkFrames = 0;
    uint32_t chunkCount = 0;
    uint32_t heardFrame = 0;  // the frame of the ring being heard
    int32_t volume = 0;
    int outputsOpened = 0;  // successful opens since the last reset
    std::string name;       // the name given for the output open now (or last opened)
    int finishes = 0;       // FinishSoundOutput calls since the last reset
};

// Calls of WaitForSoundProgress since the last reset.
int WaitCallCount();

SoundOutputSnapshot Snapshot();

// Puts the heard position at a frame of the ring without playing anything.
void SetHeardFrame(uint32_t frame);

// Makes FinishSoundOutput call `hook` (without the output's lock) and answer what it answers,
// as an output that holds sound past its cursor would when a request wakes it (-1) or the end
// is heard (1); nullptr goes back to answering 1 at once.
using FinishHook = int32_t (*)(void* context);
void SetFinishHook(FinishHook hook, void* context);

}  // namespace talvero::sim
