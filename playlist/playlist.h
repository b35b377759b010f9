// The playlist: fixed-size entries in order of appending. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/player_state.h"
#include "playlist/path_names.h"

namespace talvero {

// A plain 1280-byte record, always copied whole.
struct PlaylistEntry {
    char path[kPathBytes];
    char name[kNameBytes];
};
static_assert(sizeof(PlaylistEntry) == 1280);

// The largest entry count whose size in bytes fits an unsigned 32-bit number.
constexpr uint32_t kMaxPlaylistEntries = 3355443;

// The playlist in order of appending; never sorted. Change it only through the operations below,
// which keep it within kMaxPlaylistEntries.
extern std::vector<PlaylistEntry> g_playlist;

// Builds an entry from a path (cut to 1023 bytes) and its display name (cut to 255 bytes).
PlaylistEntry MakePlaylistEntry(const char* path);

uint32_t EntryCount();
const PlaylistEntry& EntryAt(uint32_t index);
// Copies the entry to the end. 0 when the playlist is full or memory ran out (nothing changes).
int AppendEntry(const PlaylistEntry& entry);
void EraseEntry(uint32_t index);
void RemoveLastEntry();
void ClearPlaylist();
// The lowest index whose name equals the text byte for byte.
std::optional<uint32_t> FindEntryByName(const char* name);

}  // namespace talvero
