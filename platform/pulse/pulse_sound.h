// The sound seam over libpulse (a PulseAudio server, or PipeWire's pulse server), under its own
// names so that a program choosing its output at start can forward to it. The functions mean
// what the seam's functions of the same names mean (platform/sound_output.h).
#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace talvero::pulse {

using platform::WindowHandle;

#include "platform/sound_output_functions.inc"

// True when a sound server answers on the protocol now (connecting if not yet connected). The
// connection is kept for the outputs opened later.
bool ServerAnswers();

// Ends the connection and its main loop thread (the program's end). The next open connects again.
void ShutDownSound();

}  // namespace talvero::pulse
