// A setting of the SDL output for benchmarks that weigh it; the programs never change it.
#pragma once

#include <cstdint>

namespace talvero::sdl {

// Overrides the callback size for rings opened from now on (0 goes back to the default).
void SetCallbackFrames(uint16_t frames);

}  // namespace talvero::sdl
