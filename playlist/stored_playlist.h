// The program's own playlist file, read at start-up and written back at exit. The exit save
// replaces the file with what the playlist holds, so a file that start-up did not read whole is
// first kept under a backup name: no byte the user had is lost.
#pragma once

#include <string>

#include "playlist/playlist_file.h"

namespace talvero {

// What start-up's read of the file means for the exit's save: 1 when the playlist holds the
// whole file, or there is no file yet (a first start); 0 when a file is there that did not load
// whole or could not be opened (locked for a moment, no access): it holds a list that the empty
// one must not replace.
int StoredPlaylistLoadedWhole(const PlaylistFileRead& read);
// SavePlaylist for the exit, given what StoredPlaylistLoadedWhole said. After a load that was
// not whole, the file as it is now is kept first under a backup name, given in keptAs (empty
// when nothing was kept). 1 when the playlist was saved, 0 when the file was left as it was.
int SaveStoredPlaylist(const char* path, int loadedWhole, std::string& keptAs);

}  // namespace talvero
