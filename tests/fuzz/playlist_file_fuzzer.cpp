// Fuzz target: any bytes as a playlist file through LoadPlaylist, then the save of what was
// loaded, which must load back as the same entries.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "playlist/playlist.h"
#include "playlist/playlist_file.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "ui/window_files.h"

namespace {

using talvero::fuzzing::Require;

// The size check comes first so that i stays a valid index into b. Texts are compared up to their
// terminators, so bytes left behind a terminator do not count as a difference.
bool SameEntries(const std::vector<talvero::PlaylistEntry>& a,
                 const std::vector<talvero::PlaylistEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (strcmp(a[i].path, b[i].path) != 0 || strcmp(a[i].name, b[i].name) != 0) return false;
    }
    return true;
}

// Copies the entries out of the shared playlist, so that the result outlives the ClearPlaylist
// that follows the save.
std::vector<talvero::PlaylistEntry> CurrentEntries() {
    std::vector<talvero::PlaylistEntry> entries;
    for (uint32_t i = 0; i < talvero::EntryCount(); ++i)
        entries.push_back(talvero::EntryAt(i));
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string savedPath = talvero::fuzzing::ScratchFolder() + "/saved.lst";
    talvero::fuzzing::InputFile input(data, size);

    // The playlist outlives a single run, and many inputs go through one process, so each run
    // starts from an empty list.
    talvero::ClearPlaylist();
    Require(talvero::LoadPlaylist(input.Path()) == 1, "a readable playlist file loads");
    const std::vector<talvero::PlaylistEntry> loaded = CurrentEntries();
    for (const talvero::PlaylistEntry& entry : loaded) {
        // The search is bounded by the array's size. It stands before strchr and strcmp, which
        // rely on a terminator being there.
        Require(memchr(entry.path, '\0', sizeof entry.path) != nullptr, "paths are terminated");
        Require(memchr(entry.name, '\0', sizeof entry.name) != nullptr, "names are terminated");
        Require(strchr(entry.path, ';') == nullptr, "no path holds the entry separator");
    }

    Require(talvero::SavePlaylist(savedPath.c_str()) == 1, "the save reports 1");
    // Emptied before the second load, so that the entries compared below come from the saved file
    // and not from those still in memory.
    talvero::ClearPlaylist();
    Require(talvero::LoadPlaylist(savedPath.c_str()) == 1, "the saved file loads");
    Require(SameEntries(loaded, CurrentEntries()), "the saved playlist reads back the same");
    talvero::ClearPlaylist();
    return 0;
}
