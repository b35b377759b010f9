// The playlist: fixed-size entries in order of appending. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/text_sizes.h"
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

// The playlist, in order of appending and never sorted, is reached only through the operations
// below, which keep it within kMaxPlaylistEntries. Each record is stored once and stays where it
// was written until it is removed (a reference from EntryAt stays good until then); the order
// is kept apart from the records, as a list of where each one lies. So a long playlist is never
// copied to grow, and an erase moves four bytes per later entry instead of a whole record.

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
// The memory the playlist holds now, its records and their order.
size_t PlaylistStorageInBytes();

}  // namespace talvero
