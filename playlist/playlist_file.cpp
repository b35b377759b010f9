#include "playlist/playlist_file.h"

#include <cstdio>
#include <cstring>

#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "playlist/replacement_file.h"
#include "ui/window_state.h"

namespace talvero {

namespace {

constexpr char kEntryEnd = ';';

// Gathers the bytes of one entry. An entry of kPathBytes or more bytes cannot be stored with its
// terminator; it is read up to its ';' and dropped whole, so that no cut path names another
// file and its tail does not turn into an entry of its own.
class EntryGatherer {
  public:
    void Add(char byte) {
        if (length_ == kPathBytes - 1) {
            tooLong_ = true;
            return;
        }
        bytes_[length_++] = byte;
    }

    // Appends the gathered entry unless it was too long, and starts the next one.
    void Finish() {
        if (!tooLong_) {
            bytes_[length_] = '\0';
            // A zero byte inside the entry ends its path there; MakePlaylistEntry stops at it.
            // A full playlist or a lack of memory drops the entry; the load goes on.
            AppendEntry(MakePlaylistEntry(bytes_));
        }
        length_ = 0;
        tooLong_ = false;
    }

  private:
    char bytes_[kPathBytes];
    int length_ = 0;
    bool tooLong_ = false;
};

}  // namespace

int LoadPlaylist(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;

    EntryGatherer entry;
    // A read error cannot be told from data in this format, so it ends the load like the end of
    // the file. Bytes gathered after the last ';' form no entry.
    for (int byte = std::getc(file); byte != EOF; byte = std::getc(file)) {
        if (byte == kEntryEnd)
            entry.Finish();
        else
            entry.Add(static_cast<char>(byte));
    }
    std::fclose(file);

    // Set whenever the file opened, even when it gave no entry: the timer tick then takes the
    // next track from the playlist and rebuilds the list box.
    g_currentIndex = 0;
    g_listMode = 1;
    g_listChanged = 1;
    return 1;
}

int SavePlaylist(const char* path) {
    ReplacementFile file(path);
    if (!file.IsOpen()) return 1;
    for (const PlaylistEntry& entry : g_playlist) {
        file.Write(entry.path, strnlen(entry.path, kPathBytes));
        file.Write(&kEntryEnd, 1);
    }
    // A failed save leaves the stored file as it was; like the other outcomes it is not reported.
    file.Commit();
    return 1;
}

}  // namespace talvero
