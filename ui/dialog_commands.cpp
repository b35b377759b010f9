#include "ui/dialog_commands.h"

#include <cstdint>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "ui/list_box.h"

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

void PlaySelectedEntry(platform::DialogHandle dialog) {
    if (EntryCount() == 0) return;
    int count = ListBoxItemCount(dialog);
    for (int item = 0; item < count; item++) {
        if (!IsListBoxItemSelected(dialog, item)) continue;
        std::optional<uint32_t> entry = ResolveListBoxItem(dialog, item);
        if (!entry) continue;
        g_currentIndex = *entry;
        g_listMode = 1;
        RequestPlay(EntryAt(*entry).path);
    }
}

void StopPlayback() {
    g_listMode = 0;
    WithdrawPlay();
}

void RemoveSelectedFile(platform::DialogHandle dialog) {
    if (EntryCount() == 0) return;
    // From the last item down, so the items still to visit keep their indices.
    for (int item = ListBoxItemCount(dialog) - 1; item >= 0; item--) {
        if (!IsListBoxItemSelected(dialog, item)) continue;
        std::optional<uint32_t> entry = ResolveListBoxItem(dialog, item);
        if (!entry || EntryCount() == 0) continue;
        g_player.RequestStop();
        EraseEntry(*entry);
        DeleteListBoxItem(dialog, item);
        g_currentIndex = 0;
        g_listMode = 0;
    }
}

void RemoveWholeList(platform::DialogHandle dialog) {
    g_player.RequestStop();
    DeleteAllListBoxItems(dialog);
    ClearPlaylist();
    g_listMode = 0;
}

}  // namespace talvero
