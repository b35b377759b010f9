// Settings of the SDL sound device beyond the sound seam, for tests, tools and benchmarks.
#pragma once

#include <cstdint>

namespace talvero::sdl {

// Frames SDL asks the callback for at a time, for a ring opened at the given rate.
uint16_t CallbackFramesFor(uint32_t sampleRate);

// Overrides the callback size for rings opened from now on (0 goes back to the default).
void SetCallbackFrames(uint16_t frames);

// Takes SDL's audio subsystem down, once every sound device is closed (the program's end, or a
// test that changes the driver). The next open brings it up again.
void ShutDownSound();

}  // namespace talvero::sdl
