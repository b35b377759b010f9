#include "ui/start_folder_files.h"

#include <cstring>
#include <string>

#include "engine/player_state.h"
#include "platform/debug_output.h"
#include "platform/file_system.h"
#include "playlist/stored_playlist.h"
#include "ui/window_files.h"

namespace talvero {

char g_startDirectory[kNameBytes];

int LoadStartFolderFiles() {
    uint32_t length = platform::GetCurrentFolder(sizeof g_startDirectory, g_startDirectory);
    // 0 is a failure and a result as large as the buffer is the size it would need; either
    // leaves no name to come back to.
    if (length == 0 || length >= sizeof g_startDirectory)
        memset(g_startDirectory, 0, sizeof g_startDirectory);
    LoadSettings(kStartFolderSettingsFile);
    return LoadStoredPlaylist(kStartFolderPlaylistFile);
}

int SaveStartFolderFiles(int playlistLoadedWhole) {
    if (g_startDirectory[0] == '\0' || platform::SetCurrentFolder(g_startDirectory) == 0) {
        platform::WriteDebugText(
            "TALVERO: the start folder cannot be entered again; the playlist and the settings "
            "are not saved\n");
        return 0;
    }
    std::string keptAs;
    SaveStoredPlaylist(kStartFolderPlaylistFile, playlistLoadedWhole, keptAs);
    SaveSettings(kStartFolderSettingsFile);
    return 1;
}

}  // namespace talvero
