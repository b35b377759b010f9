#include "playlist/playlist_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

PlaylistFileRead ReadPlaylistFile(const char* path) {
    PlaylistFileRead read{0, 0, 0};
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        read.missing = errno == ENOENT ? 1 : 0;
        return read;
    }
    read.opened = 1;

    EntryGatherer entry;
    // Read in blocks: a byte at a time through the stream costs more than the rest of the load
    // for a long list. A read error cannot be told from data in this format, so it ends the load
    // like the end of the file; only the caller that must not lose the rest learns of it.
    char block[64 * 1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) != 0) {
        for (size_t i = 0; i < got; i++) {
            if (block[i] == kEntryEnd)
                entry.Finish();
            else
                entry.Add(block[i]);
        }
    }
    entry.FinishFile();
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    read.loadedWhole = readFailed || entry.DroppedBytes() ? 0 : 1;
    return read;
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
    for (uint32_t i = 0; i < EntryCount(); i++) {
        const PlaylistEntry& entry = EntryAt(i);
        file.Write(entry.path, strnlen(entry.path, kPathBytes));
        file.Write(&kEntryEnd, 1);
    }
    return keptAs == nullptr ? file.Commit() : file.CommitKeepingTarget(*keptAs);
}

}  // namespace talvero
