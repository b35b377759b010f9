// What every simulated sound output offers tests and the render tool: the sound a listener hears,
// and the output put back into its first state. platform/sim has two outputs, each its own
// library, and a program links one: sim_sound_output.h (the sound-output seam itself, for the
// engine's playback) and sim_directsound.h (DirectSound's calls, for the sequence of the Windows
// program). Both play on the simulated clock (sim_clock.h).
//
// An output behaves like an ideal device: one looping ring whose play position moves only while
// it plays, by sample rate / 1000 frames for every millisecond of the clock (the fractions are
// carried). Every frame the position passes while playing is recorded: that is what the listener
// hears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sim/sim_clock.h"

namespace talvero::sim {

// Releases nothing the engine holds; forgets all output state, failures, counters and the
// capture, and resets the clock (ResetClock).
void ResetSoundDevice();

// The ring's bytes as they are now (empty when there is no ring); the sound-output seam's ring
// holds interleaved 16-bit left and right samples.
std::vector<uint8_t> RingContents();

// Every frame heard so far, interleaved left/right.
std::vector<int16_t> HeardSamples();
// The ring's sample rate when it was last created (0 before).
uint32_t HeardSampleRate();
// Sends what is heard to a sink instead of keeping it (for long renders): interleaved samples,
// their count and the ring's sample rate. nullptr goes back to keeping it. The sink runs inside
// the output and must not call back into it.
using HeardSink = void (*)(const int16_t* samples, size_t count, uint32_t sampleRate,
                           void* context);
void SetHeardSink(HeardSink sink, void* context);

// Moves the play position by frames; only a playing ring moves, and what it passes is heard.
void AdvancePlayCursor(uint32_t frames);

// Test hook, called once, outside the output's lock, on the thread using the output, right after
// the next volume is set (to act in the gap between a request being read and cleared).
void CallAfterNextSetVolume(SimHook hook, void* context);

}  // namespace talvero::sim
