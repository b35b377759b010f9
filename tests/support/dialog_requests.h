// Posting requests to the player thread the way the dialog does.
#pragma once

#include <string>

#include "engine/player_control.h"
#include "engine/player_state.h"

namespace talvero::testing {

// Play: the path, then the stop, then the flag that publishes them.
inline void PostPlay(const std::string& path) {
    SetNowPlayingPath(path.c_str());
    g_player.RequestStop();
    g_playRequest = 1;
}

// Stop: stops what plays and withdraws a play request not yet taken.
inline void PostStop() {
    g_player.RequestStop();
    g_playRequest = 0;
}

}  // namespace talvero::testing
