/*
 * Forwards both questions to the engine and gives the path as a string of its own.
 */
#include "ui/now_playing.h"

#include "engine/play_requests.h"
#include "engine/player_state.h"

namespace talvero {

bool IsPlayingOrAboutTo() {
    return IsSoundAskedFor();
}

std::string NowPlayingPath() {
    char path[kPathBytes];
    CopyNowPlayingPath(path);
    return path;
}

}  // namespace talvero
