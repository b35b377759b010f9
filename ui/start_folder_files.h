// The Windows program's stored files, "Config.dat" and "Default.list": plain relative names,
// read from the folder the program starts in and written back there at exit.
#pragma once

namespace talvero {

constexpr char kStartFolderSettingsFile[] = "Config.dat";
constexpr char kStartFolderPlaylistFile[] = "Default.list";

// Remembers the working directory in g_startDirectory, then loads the settings and the
// playlist. g_startDirectory stays empty when the folder's name does not fit it or cannot be
// spelt in the system's code page. Returns LoadStoredPlaylist's answer for the save.
int LoadStartFolderFiles();
// Goes back to the start folder (the file choosers move the working directory) and saves the
// playlist, then the settings. When the start folder is not known whole or cannot be entered,
// relative names would put the files wherever the working directory is now, so nothing is
// saved and a line on the debug output says so. 1 when both were written there.
int SaveStartFolderFiles(int playlistLoadedWhole);

}  // namespace talvero
