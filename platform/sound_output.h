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

// The functions of the seam, each with what it does.
#include "platform/sound_output_functions.inc"

}  // namespace talvero::platform
