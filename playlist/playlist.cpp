#include "playlist/playlist.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace talvero {

std::vector<PlaylistEntry> g_playlist;

namespace {

// Grows the storage by hand so that it never reserves room beyond the largest playlist.
// Throws std::bad_alloc when the memory cannot be had; the storage is unchanged then.
void ReserveRoomForOneMore() {
    if (g_playlist.size() < g_playlist.capacity()) return;
    size_t grown = std::max<size_t>(16, g_playlist.capacity() * 2);
    g_playlist.reserve(std::min<size_t>(grown, kMaxPlaylistEntries));
}

}  // namespace

PlaylistEntry MakePlaylistEntry(const char* path) {
    // Zero-filled, so the bytes behind each terminator are defined too.
    PlaylistEntry entry{};
    memcpy(entry.path, path, strnlen(path, kPathBytes - 1));
    const char* name = FindFileNameStart(entry.path);
    memcpy(entry.name, name, strnlen(name, kNameBytes - 1));
    return entry;
}

uint32_t EntryCount() {
    return static_cast<uint32_t>(g_playlist.size());
}

const PlaylistEntry& EntryAt(uint32_t index) {
    return g_playlist[index];
}

int AppendEntry(const PlaylistEntry& entry) {
    if (g_playlist.size() >= kMaxPlaylistEntries) return 0;
    try {
        ReserveRoomForOneMore();
    } catch (const std::bad_alloc&) {
        // The entry is dropped; the playlist keeps what it had.
        return 0;
    }
    g_playlist.push_back(entry);
    return 1;
}

void EraseEntry(uint32_t index) {
    if (index >= g_playlist.size()) return;
    g_playlist.erase(g_playlist.begin() + index);
}

void RemoveLastEntry() {
    if (!g_playlist.empty()) g_playlist.pop_back();
}

void ClearPlaylist() {
    // clear() alone keeps the storage; swapping with an empty array releases it.
    std::vector<PlaylistEntry>().swap(g_playlist);
}

std::optional<uint32_t> FindEntryByName(const char* name) {
    size_t nameLength = strlen(name);
    for (size_t i = 0; i < g_playlist.size(); ++i) {
        const char* candidate = g_playlist[i].name;
        if (strnlen(candidate, kNameBytes) == nameLength &&
            memcmp(candidate, name, nameLength) == 0)
            return static_cast<uint32_t>(i);
    }
    return std::nullopt;
}

}  // namespace talvero
