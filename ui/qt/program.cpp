#include "ui/qt/program.h"

#include <cstdio>
#include <string>

#include "engine/player_thread_runner.h"
#include "platform/process_end.h"
#include "ui/qt/config_folder.h"
#include "ui/qt/exit_signals.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"

namespace talvero {

int RunProgram() {
    InstallExitSignalHandlers();
    std::string folder = ConfigFolder();
    int playlistLoadedWhole = LoadStoredFiles(folder);

    PlayerThreadRunner player;
    {
        MainWindow window;
        ExitSignalWatcher exitSignals(&window);
        // The desktop's player controls and media keys, for as long as the window is open.
        MprisService mpris(window);
        // Returns once the close sequence has stored the check boxes and posted a stop.
        window.exec();
    }
    auto saveFiles = [&folder, playlistLoadedWhole] { SaveStoredFiles(folder, playlistLoadedWhole); };
    if (!player.EndAfterSaving(saveFiles)) {
        std::fprintf(stderr,
                     "talvero: the player did not stop within %u ms; ending without waiting for "
                     "it (the settings and the playlist are saved)\n",
                     kPlayerRestLimitInMs);
        platform::EndProcessAtOnce(ExitStatusAfterSignals());
    }
    return 0;
}

}  // namespace talvero
