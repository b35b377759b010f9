// Playlist files: each path followed by ';', nothing else.
#pragma once

#include <string>

namespace talvero {

// Appends the file's entries; sets g_currentIndex 0, g_listMode 1, g_listChanged 1 whenever the
// file opened. 1 when it opened, 0 otherwise (nothing changes then).
int LoadPlaylist(const char* path);
// LoadPlaylist that also says whether the playlist now holds the whole file, so that saving it
// writes the same bytes back: *loadedWhole is 0 when the file did not open or something of it was
// dropped (an entry too long for a path, bytes after a zero byte or after the last ';', an entry
// the playlist had no room for, a read error).
int LoadPlaylist(const char* path, int* loadedWhole);
// Writes the playlist. The old file is replaced only once the new content is safely written.
int SavePlaylist(const char* path);
// SavePlaylist that says whether it saved: 1 when the file holds the playlist now, 0 when it was
// left as it was. Given keptAs, the file as it is now is first kept under a free backup name
// beside it (path.bak, then path.bak2, ...), named in keptAs (empty when there was no file); a
// file that cannot be kept is not replaced.
int WritePlaylistFile(const char* path, std::string* keptAs);

}  // namespace talvero
