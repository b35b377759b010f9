// PlayerControl: the user interface's handle on the player. It holds no data; its operations
// work on the shared state of player_state.h.
#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace talvero {

class PlayerControl {
  public:
    // Asks a running decode loop to stop; replaces any request not yet taken. Wakes a ring
    // writer that waits on the sound output.
    void RequestStop();
    // Posts a volume for the decode loop; every newly opened device also starts with it. Wakes a
    // ring writer that waits on the sound output.
    void RequestVolume(int32_t volumeInHundredthsDb);
    int32_t GetSampleRate();
    int32_t GetBitRate();
    // Loads and plays one file on the calling (player) thread. 1 once the file opened, 0 when
    // it did not (nothing else is touched then).
    int32_t PlayFile(platform::WindowHandle window, const char* path);
};

extern PlayerControl g_player;

}  // namespace talvero
