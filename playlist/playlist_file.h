// Playlist files: each path followed by ';', nothing else.
#pragma once

#include <string>

namespace talvero {

// What reading a playlist file gave.
struct PlaylistFileRead {
    // 1 when the file opened: its entries were appended to the playlist. 0 when it did not open;
    // nothing changed then.
    int opened;
    // 1 when the playlist now holds the whole file, so that saving it writes the same bytes
    // back; 0 when the file did not open or something of it was dropped (an entry too long for a
    // path, bytes after a zero byte or after the last ';', an entry the playlist had no room for,
    // a read error).
    int loadedWhole;
    // 1 when the file did not open because there is none.
    int missing;
};

// Appends the file's entries to the playlist, without emptying it first. What that means for
// the window (the next track, the list box) is its caller's to decide.
PlaylistFileRead ReadPlaylistFile(const char* path);
// Writes the playlist. The old file is replaced only once the new content is safely written.
// 1 in every case: a failed save leaves the stored file as it was, and is not reported.
int SavePlaylist(const char* path);
// SavePlaylist that says whether it saved: 1 when the file holds the playlist now, 0 when it was
// left as it was. Given keptAs, the file as it is now is first kept under a free backup name
// beside it (path.bak, then path.bak2, ...), named in keptAs (empty when there was no file); a
// file that cannot be kept is not replaced.
int WritePlaylistFile(const char* path, std::string* keptAs);

}  // namespace talvero
