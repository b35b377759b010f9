#include "ui/dialog_commands.h"

#include <cstdint>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "ui/list_box.h"
#include "ui/window_state.h"

namespace talvero {

// Only the bound a press moves toward is enforced: a stored value above full volume (possible
// only from a settings file) still steps down from where it is.
void VolumeUp() {
    int32_t volume = g_volume + kVolumeStepInHundredthsDb;
    if (volume > kFullVolumeInHundredthsDb) volume = kFullVolumeInHundredthsDb;
    SetVolume(volume);
}

void VolumeDown() {
    int32_t volume = g_volume - kVolumeStepInHundredthsDb;
    if (volume < kSilenceInHundredthsDb) volume = kSilenceInHundredthsDb;
    SetVolume(volume);
}

// g_volume is what the settings file stores at exit; the request reaches a file that plays.
void SetVolume(int32_t volumeInHundredthsDb) {
    g_volume = volumeInHundredthsDb;
    g_player.RequestVolume(volumeInHundredthsDb);
}

// The list box allows one selected row at most, so asking for it gives what a walk over every
// row asking whether it is selected would find, without a question per row.
void PlaySelectedEntry(platform::DialogHandle dialog) {
    if (EntryCount() == 0) return;
    int row = platform::SelectedListRow(dialog);
    if (row < 0) return;
    std::optional<uint32_t> entry = ResolveListBoxItem(dialog, row);
    if (!entry) return;
    g_currentIndex = *entry;
    g_listMode = 1;
    RequestPlay(EntryAt(*entry).path);
}

void StopPlayback() {
    g_listMode = 0;
    WithdrawPlay();
}

void RemoveSelectedFile(platform::DialogHandle dialog) {
    if (EntryCount() == 0) return;
    int row = platform::SelectedListRow(dialog);
    if (row < 0) return;
    // A row whose text names no entry stays in the list box.
    std::optional<uint32_t> entry = ResolveListBoxItem(dialog, row);
    if (!entry) return;
    g_player.RequestStop();
    EraseEntry(*entry);
    platform::RemoveListRow(dialog, row);
    g_currentIndex = 0;
    g_listMode = 0;
}

void RemoveWholeList(platform::DialogHandle dialog) {
    g_player.RequestStop();
    platform::RemoveAllListRows(dialog);
    ClearPlaylist();
    g_listMode = 0;
}

}  // namespace talvero
