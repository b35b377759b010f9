#include "ui/play_choice.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/play_requests.h"
#include "playlist/path_names.h"
#include "playlist/playlist.h"
#include "ui/list_box.h"
#include "ui/now_playing.h"
#include "ui/track_skipping.h"
#include "ui/window_state.h"

namespace talvero {
namespace {

// Open File keeps the name of the file it plays for the status line (cut as that field cuts it);
// a list entry never changes it. So when the path asked for last is not the current entry's and
// bears that name, it is the opened file.
bool IsOpenedFile(const std::string& path) {
    std::string name = ExtractFileName(path.c_str());
    name.resize(std::min(name.size(), sizeof g_nowPlayingName - 1));
    return g_nowPlayingName[0] != '\0' && name == g_nowPlayingName;
}

std::optional<uint32_t> SelectedEntry(platform::DialogHandle dialog) {
    int count = platform::ListRowCount(dialog);
    for (int row = 0; row < count; row++) {
        if (!platform::IsListRowSelected(dialog, row)) continue;
        std::optional<uint32_t> entry = ResolveListBoxItem(dialog, row);
        if (entry) return entry;
    }
    return std::nullopt;
}

}  // namespace

TrackChoice ChooseTrackToResume() {
    uint32_t count = EntryCount();
    // Empty until the first track is asked for; every later request leaves its path there.
    std::string lastPath = NowPlayingPath();
    if (!lastPath.empty()) {
        if (g_currentIndex < count && lastPath == EntryAt(g_currentIndex).path) {
            return {TrackKind::Entry, g_currentIndex};
        }
        if (IsOpenedFile(lastPath)) return {TrackKind::OpenedFile, 0};
    }
    // What played last has left the playlist (or nothing has played yet).
    if (count > 0) return {TrackKind::Entry, 0};
    return {};
}

TrackChoice ChooseTrackToPlay(platform::DialogHandle dialog) {
    if (EntryCount() > 0) {
        std::optional<uint32_t> selected = SelectedEntry(dialog);
        if (selected) return {TrackKind::Entry, *selected};
    }
    return ChooseTrackToResume();
}

bool PlayChosenTrack(platform::DialogHandle dialog) {
    TrackChoice choice = ChooseTrackToPlay(dialog);
    switch (choice.kind) {
        case TrackKind::Entry:
            PlayEntry(choice.entry);
            return true;
        case TrackKind::OpenedFile:
            // Played outside the playlist, as Open File played it; its name is still the one the
            // status line shows.
            g_listMode = 0;
            RequestReplay();
            return true;
        case TrackKind::Nothing:
            break;
    }
    return false;
}

}  // namespace talvero
