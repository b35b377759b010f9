// Where the Linux program keeps "Config.dat" and "Default.list": a folder of its own under the
// user's configuration folder, as desktop programs on Linux do, rather than the folder it was
// started from (a desktop starts programs in the home folder).
#pragma once

#include <string>

namespace talvero {

constexpr char kSettingsFileName[] = "Config.dat";
constexpr char kPlaylistFileName[] = "Default.list";

// $XDG_CONFIG_HOME/talvero, or ~/.config/talvero when XDG_CONFIG_HOME is unset, empty or not an
// absolute path (such a value is to be ignored).
std::string ConfigFolder();
// Makes the folder and any missing parents, new ones with mode 0700. True when it exists then.
bool MakeConfigFolder(const std::string& folder);

// Start-up: the settings, then the playlist, from the folder (files missing there give the
// defaults and an empty list). Returns LoadStoredPlaylist's answer for SaveStoredFiles: 0 when a
// playlist file is there that did not load whole.
int LoadStoredFiles(const std::string& folder);
// The end: the playlist, then the settings, into the folder, made first if need be. After a
// playlist load that was not whole, the old list is kept beside the new one, and one line on the
// standard error stream names it.
void SaveStoredFiles(const std::string& folder, int playlistLoadedWhole);

}  // namespace talvero
