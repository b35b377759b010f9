#include "playlist/playlist.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/record_memory.h"

namespace talvero {
namespace {

// The records lie in blocks of as many as fill a record block, each block allocated once and
// never moved.
constexpr uint32_t kEntriesPerBlock = platform::kRecordBlockBytes / sizeof(PlaylistEntry);

struct ReleaseBlock {
    void operator()(PlaylistEntry* block) const { platform::ReleaseRecordBlock(block); }
};
using Block = std::unique_ptr<PlaylistEntry[], ReleaseBlock>;

// Where a record lies: block * kEntriesPerBlock + place in the block.
using Slot = uint32_t;

struct Storage {
    std::vector<Block> blocks;
    Slot slotsTaken = 0;          // slots below this have held a record
    std::vector<Slot> freeSlots;  // of removed entries, taken again first
    std::vector<Slot> order;      // the playlist: order[i] holds entry i
};

Storage g_storage;

PlaylistEntry& RecordAt(Slot slot) {
    return g_storage.blocks[slot / kEntriesPerBlock][slot % kEntriesPerBlock];
}

// A slot for one more record. Throws std::bad_alloc when a new block cannot be had; nothing has
// changed then.
Slot TakeSlot() {
    if (!g_storage.freeSlots.empty()) {
        Slot slot = g_storage.freeSlots.back();
        g_storage.freeSlots.pop_back();
        return slot;
    }
    if (g_storage.slotsTaken == g_storage.blocks.size() * kEntriesPerBlock) {
        g_storage.blocks.reserve(g_storage.blocks.size() + 1);
        // Left uninitialised: every record is written whole when it is stored.
        void* block = platform::AllocateRecordBlock();
        if (block == nullptr) throw std::bad_alloc();
        g_storage.blocks.emplace_back(static_cast<PlaylistEntry*>(block));
    }
    return g_storage.slotsTaken++;
}

// Room in list for at least wanted slots, grown by doubling so that appending stays cheap.
void ReserveRoom(std::vector<Slot>& list, size_t wanted) {
    if (list.capacity() >= wanted) return;
    list.reserve(
        std::min<size_t>(std::max<size_t>({wanted, 2 * list.capacity(), 16}), kMaxPlaylistEntries));
}

void FreeSlot(Slot slot) {
    // Room for every slot was reserved when it was taken, so this cannot fail.
    g_storage.freeSlots.push_back(slot);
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
    return static_cast<uint32_t>(g_storage.order.size());
}

const PlaylistEntry& EntryAt(uint32_t index) {
    return RecordAt(g_storage.order[index]);
}

int AppendEntry(const PlaylistEntry& entry) {
    if (g_storage.order.size() >= kMaxPlaylistEntries) return 0;
    try {
        // Everything that can fail first, so a failure leaves the playlist as it was. The free
        // list gets room for the slot now, so that removing the entry later cannot fail.
        ReserveRoom(g_storage.order, g_storage.order.size() + 1);
        ReserveRoom(g_storage.freeSlots, g_storage.slotsTaken + 1);
        Slot slot = TakeSlot();
        RecordAt(slot) = entry;
        g_storage.order.push_back(slot);
    } catch (const std::bad_alloc&) {
        // The entry is dropped; the playlist keeps what it had.
        return 0;
    }
    return 1;
}

void EraseEntry(uint32_t index) {
    if (index >= g_storage.order.size()) return;
    FreeSlot(g_storage.order[index]);
    g_storage.order.erase(g_storage.order.begin() + index);
}

void RemoveLastEntry() {
    if (g_storage.order.empty()) return;
    FreeSlot(g_storage.order.back());
    g_storage.order.pop_back();
}

void ClearPlaylist() {
    // Assigning empty storage releases the blocks and the lists' memory; clear() would keep it.
    g_storage = Storage{};
}

std::optional<uint32_t> FindEntryByName(const char* name) {
    size_t nameLength = strlen(name);
    for (size_t i = 0; i < g_storage.order.size(); ++i) {
        const char* candidate = RecordAt(g_storage.order[i]).name;
        if (strnlen(candidate, kNameBytes) == nameLength &&
            memcmp(candidate, name, nameLength) == 0)
            return static_cast<uint32_t>(i);
    }
    return std::nullopt;
}

size_t PlaylistStorageInBytes() {
    return g_storage.blocks.size() * platform::kRecordBlockBytes +
           (g_storage.order.capacity() + g_storage.freeSlots.capacity()) * sizeof(Slot) +
           g_storage.blocks.capacity() * sizeof(g_storage.blocks[0]);
}

}  // namespace talvero
