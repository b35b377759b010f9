// The Linux program's choice of sound output, made once at the first use of the sound seam:
// the sound server's own protocol (libpulse) when a server answers, SDL 2 otherwise (ALSA
// alone). TALVERO_SOUND_OUTPUT=pulse or =sdl forces one.
#pragma once

namespace talvero::platform {

// "pulse" or "sdl": the output chosen (choosing it now if not yet chosen).
const char* ChosenSoundOutput();

// Ends the chosen output's connection or subsystem (the program's end, once the output is
// closed).
void ShutDownSoundOutput();

}  // namespace talvero::platform
