// The sound output over SDL 2, in namespace talvero::sdl: the functions of the sound-output seam
// (platform/sound_output.h, which says what each does), callable directly, so that a program can
// choose SDL at run time or link it as its only output (sound_output_sdl_only.cpp). Settings
// for benchmarks are in sdl_sound_tuning.h.
#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace talvero::sdl {

using platform::WindowHandle;

#include "platform/sound_output_functions.inc"

// Frames SDL asks the callback for at a time, for a ring opened at the given rate.
uint16_t CallbackFramesFor(uint32_t sampleRate);

// Takes SDL's audio subsystem down, once the output is closed (the program's end, or a test that
// changes the driver). The next open brings it up again.
void ShutDownSound();

}  // namespace talvero::sdl
