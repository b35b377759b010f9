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
#include <type_traits>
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

// Injected failures: any operation of the linked output (its enum, OutputOperation or
// SoundOperation) can be made to fail, once or for good, with a code where the operation returns
// one (DirectSound's calls); the output counts the calls of each.
constexpr int kMaxOutputOperations = 16;
// The code an injected failure gives when the test names none; an output whose operations return
// codes names its own.
template <typename Operation>
constexpr int32_t kDefaultFailureCode = 1;

void ArmFailure(int operation, bool forGood, int32_t code);
void DisarmFailure(int operation);
int CountedCalls(int operation);

template <typename Operation>
requires std::is_enum_v<Operation>
void FailOnce(Operation operation, int32_t code = kDefaultFailureCode<Operation>) {
    ArmFailure(static_cast<int>(operation), false, code);
}
template <typename Operation>
requires std::is_enum_v<Operation>
void FailAlways(Operation operation, int32_t code = kDefaultFailureCode<Operation>) {
    ArmFailure(static_cast<int>(operation), true, code);
}
template <typename Operation>
requires std::is_enum_v<Operation>
void StopFailing(Operation operation) {
    DisarmFailure(static_cast<int>(operation));
}
// Calls of the operation since the last reset.
template <typename Operation>
requires std::is_enum_v<Operation>
int CallCount(Operation operation) {
    return CountedCalls(static_cast<int>(operation));
}

// Test hook, called once, outside the output's lock, on the thread using the output, right after
// the next volume is set (to act in the gap between a request being read and cleared).
void CallAfterNextSetVolume(SimHook hook, void* context);

}  // namespace talvero::sim
