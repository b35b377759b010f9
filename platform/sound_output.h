// The sound-output seam, in the player's own terms: a looping ring of chunk slots of 16-bit
// stereo at one sample rate, which the engine writes just behind what the listener hears.
//
// One output is open at a time, and it belongs to the player thread: every function here is
// called on that thread alone, except WakeSoundWaiter, which any thread may call.
// Results follow the engine's rule: 1 for success, 0 for failure.
//
// Each way of making sound implements these functions in its own folder (DirectSound on
// Windows, libpulse or SDL 2 on Linux, a simulated output on a virtual clock for tests and the
// render tool); a program links exactly one set.
#pragma once

#include <cstdint>

namespace talvero::platform {

// The window a sound output belongs to (DirectSound's cooperative-level window on Windows;
// ignored elsewhere).
using WindowHandle = void*;

// Opens the output for 16-bit stereo at sampleRate with a silent ring of chunkCount slots of
// chunkFrames frames each, not yet playing, heard position at the start of slot 0.
// A failed open holds nothing.
int32_t OpenSoundOutput(WindowHandle owner, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount);
// Releases everything the output holds; nothing of it is heard any more. Harmless when closed.
void CloseSoundOutput();

// Copies chunkFrames interleaved frames (left, right) into ring slot `slot`.
int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames);
// Makes every slot of the ring silent.
int32_t SilenceSoundRing();

// Plays the ring, looping, from the heard position on.
int32_t StartSoundOutput();
// Stops playing: silence at once, nothing the output still holds is heard later. The heard
// position stays where it stopped.
int32_t StopSoundOutput();

// The slot the listener hears now. 0 (slot untouched) when it cannot be told.
int32_t GetHeardChunk(uint32_t* slot);

// Returns when what is heard may have moved on, when WakeSoundWaiter was called since the last
// wait, or after limitInMs, whichever is first. It may return early; callers look again.
// With no output open it is the player thread's wait for a wake or the limit (a file that plays
// silently at its own pace because no output opened).
void WaitForSoundProgress(uint32_t limitInMs);
// Any thread: ends the player thread's current or next WaitForSoundProgress (a request was
// posted).
void WakeSoundWaiter();

// The level in hundredths of a decibel: 0 full, -10000 silent; gain 10^(level / 2000).
int32_t SetSoundLevel(int32_t volumeInHundredthsDb);

}  // namespace talvero::platform
