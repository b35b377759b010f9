// The 200 ms tick: rebuilds the list box when the playlist changed, starts the next track when
// the last one from the playlist has ended, and rewrites the status line after each change.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "playlist/playlist.h"
#include "ui/check_boxes.h"
#include "ui/entry_order.h"
#include "ui/list_box.h"
#include "ui/main_dialog.h"

namespace talvero {
namespace {

constexpr char kIdleStatus[] = "TALVERO Media Player v1.00";
constexpr int kStatusBytes = 1024;
constexpr size_t kBlankedNameTail = 4;  // the ".mp3" of a typical name

void RefreshListBox(platform::DialogHandle dialog) {
    DeleteAllListBoxItems(dialog);
    for (uint32_t index = 0; index < EntryCount(); index++) {
        AddListBoxItem(dialog, EntryAt(index).name);
    }
    g_listChanged = 0;
}

// The decision after a playlist track has ended. Each box is read only where the decision needs
// it, and what is read is stored as the option. Returns false when the track is replayed: the
// status line then stays as it is until the replay starts.
bool AdvancePlaylist(platform::DialogHandle dialog) {
    g_loop = ReadCheckBox(dialog, IDC_LOOP);
    if (g_loop) {
        // The now-playing path still names the track that ended.
        RequestReplay();
        return false;
    }
    g_autoPlay = ReadCheckBox(dialog, IDC_AUTOPLAY);
    if (!g_autoPlay) return true;  // decided again at every tick while g_listMode stays 1
    g_random = ReadCheckBox(dialog, IDC_RANDOM);
    uint32_t count = EntryCount();
    if (count == 0) return true;  // an empty playlist has nothing to start
    g_currentIndex = ChooseNextEntry(g_random, count);
    RequestPlay(EntryAt(g_currentIndex).path);
    return true;
}

// "Name    44100HZ--128000bps": the name with its last four characters blanked (all of them
// when it is shorter), then the rates at the time of writing.
void ComposePlayingStatus(char (&status)[kStatusBytes]) {
    const char* name = g_nowPlayingName;
    if (g_listMode != 0) {
        if (!(g_currentIndex < EntryCount())) {
            memcpy(status, kIdleStatus, sizeof kIdleStatus);
            return;
        }
        name = EntryAt(g_currentIndex).name;
    }
    size_t length = strnlen(name, kNameBytes - 1);
    memcpy(status, name, length);
    size_t blanked = std::min(length, kBlankedNameTail);
    memset(status + length - blanked, ' ', blanked);
    snprintf(status + length, kStatusBytes - length, "%dHZ--%dbps", g_player.GetSampleRate(),
             g_player.GetBitRate());
}

void WriteStatusLine(platform::DialogHandle dialog) {
    // The flag is claimed before the state is read, so a change the player thread reports
    // while this line is being written leaves the flag cleared and the next tick shows it.
    // Relies on the player thread's order of writes, when a file starts and when it ends:
    // g_decoding first, then g_statusShown = 0.
    int32_t shown = 0;
    if (!g_statusShown.compare_exchange_strong(shown, 1)) return;
    char status[kStatusBytes] = {};
    if (g_decoding.load() == 0) {
        memcpy(status, kIdleStatus, sizeof kIdleStatus);
    } else {
        ComposePlayingStatus(status);
    }
    platform::SetDialogItemText(dialog, IDC_STATUS, status);
}

}  // namespace

int HandleTimerTick(platform::DialogHandle dialog) {
    if (g_listChanged != 0) RefreshListBox(dialog);
    if (g_decoding.load() == 0 && g_listMode != 0) {
        if (!AdvancePlaylist(dialog)) return 0;
    }
    WriteStatusLine(dialog);
    return 0;
}

}  // namespace talvero
