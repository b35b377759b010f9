#include "playlist/stored_playlist.h"

#include <cerrno>

#include "playlist/playlist_file.h"

namespace talvero {

int LoadStoredPlaylist(const char* path) {
    int loadedWhole = 0;
    if (LoadPlaylist(path, &loadedWhole) != 0) return loadedWhole;
    // The failed open is the last call LoadPlaylist made. Only a missing file is a first start:
    // one that exists and could not be opened (locked for a moment, no access) holds a list
    // that the empty one must not replace.
    return errno == ENOENT ? 1 : 0;
}

int SaveStoredPlaylist(const char* path, int loadedWhole, std::string& keptAs) {
    keptAs.clear();
    return WritePlaylistFile(path, loadedWhole != 0 ? nullptr : &keptAs);
}

}  // namespace talvero
