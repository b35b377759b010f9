#include "playlist/playlist_file.h"

#include <cstdio>
#include <cstring>

#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "playlist/replacement_file.h"

namespace talvero {

namespace {

constexpr char kEntryEnd = ';';

// Gathers the bytes of one entry. An entry of kPathBytes or more bytes cannot be stored with its
// terminator; it is read up to its ';' and dropped whole, so that no cut path names another
// file and its tail does not turn into an entry of its own. Whatever it drops is noted, so that
// the caller can tell a file the playlist now holds whole.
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
        if (tooLong_) {
            droppedBytes_ = true;
        } else {
            bytes_[length_] = '\0';
            // A zero byte inside the entry ends its path there; MakePlaylistEntry stops at it.
            if (memchr(bytes_, '\0', static_cast<size_t>(length_)) != nullptr) droppedBytes_ = true;
            // A full playlist or a lack of memory drops the entry; the load goes on.
            if (AppendEntry(MakePlaylistEntry(bytes_)) == 0) droppedBytes_ = true;
        }
        length_ = 0;
        tooLong_ = false;
    }

    // Bytes after the last ';' form no entry.
    void FinishFile() {
        if (length_ != 0 || tooLong_) droppedBytes_ = true;
    }

    bool DroppedBytes() const { return droppedBytes_; }

  private:
    char bytes_[kPathBytes];
    int length_ = 0;
    bool tooLong_ = false;
    bool droppedBytes_ = false;
};

}  // namespace

int LoadPlaylist(const char* path) {
    int loadedWhole = 0;
    return LoadPlaylist(path, &loadedWhole);
}

int LoadPlaylist(const char* path, int* loadedWhole) {
    *loadedWhole = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;

    EntryGatherer entry;
    // A read error cannot be told from data in this format, so it ends the load like the end of
    // the file; only the caller that must not lose the rest learns of it.
    for (int byte = std::getc(file); byte != EOF; byte = std::getc(file)) {
        if (byte == kEntryEnd)
            entry.Finish();
        else
            entry.Add(static_cast<char>(byte));
    }
    entry.FinishFile();
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    *loadedWhole = readFailed || entry.DroppedBytes() ? 0 : 1;

    // Set whenever the file opened, even when it gave no entry: the timer tick then takes the
    // next track from the playlist and rebuilds the list box.
    g_currentIndex = 0;
    g_listMode = 1;
    g_listChanged = 1;
    return 1;
}

int SavePlaylist(const char* path) {
    // A failed save leaves the stored file as it was; like the other outcomes it is not reported.
    WritePlaylistFile(path, nullptr);
    return 1;
}

int WritePlaylistFile(const char* path, std::string* keptAs) {
    if (keptAs != nullptr) keptAs->clear();
    ReplacementFile file(path);
    if (!file.IsOpen()) return 0;
    for (const PlaylistEntry& entry : g_playlist) {
        file.Write(entry.path, strnlen(entry.path, kPathBytes));
        file.Write(&kEntryEnd, 1);
    }
    return keptAs == nullptr ? file.Commit() : file.CommitKeepingTarget(*keptAs);
}

}  // namespace talvero
