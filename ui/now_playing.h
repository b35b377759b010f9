// What the player is doing, as the desktop's player controls show it.
#pragma once

#include <string>

namespace talvero {

// A file plays, or a play request waits for the player thread (which takes it within 100 ms); a
// file told to stop counts as stopped at once, before the player thread has left it.
bool IsPlayingOrAboutTo();
// The path the player plays or is about to play.
std::string NowPlayingPath();

}  // namespace talvero
