// A fresh process with the main dialog's in-memory controls, and helpers to fill the playlist.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/player_state.h"
#include "platform/sim/sim_dialog.h"
#include "playlist/playlist.h"
#include "tests/support/fresh_state.h"
#include "ui/main_dialog.h"
#include "ui/window_state.h"

namespace talvero::testing {

class DialogTest : public FreshState {
  protected:
    // Appends the entries and lets a tick show them, as after Add File. The tick runs with
    // g_listMode 0 so that it starts nothing.
    void ShowPlaylist(std::initializer_list<const char*> paths) {
        for (const char* path : paths)
            AppendEntry(MakePlaylistEntry(path));
        g_listChanged = 1;
        int32_t listMode = g_listMode;
        g_listMode = 0;
        HandleTimerTick(dialog);
        g_listMode = listMode;
    }

    static std::string NowPlayingPath() {
        char path[kPathBytes];
        CopyNowPlayingPath(path);
        return path;
    }

    static std::vector<std::string> PlaylistPaths() {
        std::vector<std::string> paths;
        for (uint32_t i = 0; i < EntryCount(); i++)
            paths.push_back(EntryAt(i).path);
        return paths;
    }

    // Checks the three boxes as given (Loop, Auto Play, Random).
    static void SetBoxes(bool loop, bool autoPlay, bool random) {
        sim::SetCheckBox(IDC_LOOP, loop);
        sim::SetCheckBox(IDC_AUTOPLAY, autoPlay);
        sim::SetCheckBox(IDC_RANDOM, random);
    }

    int dialogObject = 0;  // only its address is used, as the dialog's handle
    platform::DialogHandle dialog = &dialogObject;
};

}  // namespace talvero::testing
