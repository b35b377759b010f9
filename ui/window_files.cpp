#include "ui/window_files.h"

#include "engine/player_control.h"
#include "playlist/playlist_file.h"
#include "playlist/settings_file.h"
#include "playlist/stored_playlist.h"
#include "ui/window_state.h"

namespace talvero {
namespace {

PlaylistFileRead ReadPlaylistForWindow(const char* path) {
    PlaylistFileRead read = ReadPlaylistFile(path);
    if (read.opened != 0) {
        // The timer tick then takes the next track from the playlist and rebuilds the list box.
        g_currentIndex = 0;
        g_listMode = 1;
        g_listChanged = 1;
    }
    return read;
}

}  // namespace

int LoadPlaylist(const char* path) {
    return ReadPlaylistForWindow(path).opened;
}

int LoadStoredPlaylist(const char* path) {
    return StoredPlaylistLoadedWhole(ReadPlaylistForWindow(path));
}

void LoadSettings(const char* path) {
    StoredSettings settings{g_volume, g_random, g_loop, g_autoPlay};
    // No settings yet: full volume, every option off.
    if (ReadSettingsFile(path, settings) == 0) settings = StoredSettings{0, 0, 0, 0};
    g_volume = settings.volume;
    g_random = settings.random;
    g_loop = settings.loop;
    g_autoPlay = settings.autoPlay;
    g_player.RequestVolume(g_volume);
}

void SaveSettings(const char* path) {
    WriteSettingsFile(path, StoredSettings{g_volume, g_random, g_loop, g_autoPlay});
}

}  // namespace talvero
