// The DirectSound objects the Windows sound output holds while it is open: the device, the primary
// buffer (used only to set the output format) and the looping ring buffer. Touched by the player
// thread only; each is null when not held.
#pragma once

#include "platform/directsound/directsound_api.h"

namespace talvero::directsound {

extern SoundDevice* g_soundDevice;
extern SoundBuffer* g_primaryBuffer;
extern SoundBuffer* g_ringBuffer;

}  // namespace talvero::directsound
