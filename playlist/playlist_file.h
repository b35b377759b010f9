// Playlist files: each path followed by ';', nothing else.
#pragma once

namespace talvero {

// Appends the file's entries; sets g_currentIndex 0, g_listMode 1, g_listChanged 1 whenever the
// file opened. 1 when it opened, 0 otherwise (nothing changes then).
int LoadPlaylist(const char* path);
// Writes the playlist. The old file is replaced only once the new content is safely written.
int SavePlaylist(const char* path);

}  // namespace talvero
