// The stored files as the window takes them: a playlist file read makes the playlist the source
// of the next track and marks the list box for a rebuild; the settings file gives the volume and
// the three options, and the volume goes to the player. The files' own code only reads and
// writes them.
#pragma once

namespace talvero {

// Appends the file's entries; then, whenever the file opened (even when it held no entry),
// g_currentIndex 0, g_listMode 1 and g_listChanged 1. 1 when it opened, 0 otherwise (nothing
// changes then).
int LoadPlaylist(const char* path);
// LoadPlaylist for start-up: the answer is what the exit's save needs (StoredPlaylistLoadedWhole).
int LoadStoredPlaylist(const char* path);
// Sets g_volume, g_random, g_loop, g_autoPlay (all 0 when the file does not open; a short file
// sets the fields it holds) and posts g_volume with RequestVolume.
void LoadSettings(const char* path);
// Writes the four values.
void SaveSettings(const char* path);

}  // namespace talvero
