/*
 * Turns the result of the start-up read into one flag, which decides whether the exit save
 * requests a backup.
 */
#include "playlist/stored_playlist.h"

namespace talvero {

int StoredPlaylistLoadedWhole(const PlaylistFileRead& read) {
    if (read.opened != 0) return read.loadedWhole;
    return read.missing;
}

int SaveStoredPlaylist(const char* path, int loadedWhole, std::string& keptAs) {
    keptAs.clear();
    return WritePlaylistFile(path, loadedWhole != 0 ? nullptr : &keptAs);
}

}  // namespace talvero
