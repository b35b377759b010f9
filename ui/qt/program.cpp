#include "ui/qt/program.h"

#include <string>

#include "engine/ring_buffer.h"
#include "ui/qt/config_folder.h"
#include "ui/qt/main_window.h"
#include "ui/qt/mpris_service.h"
#include "ui/qt/player_thread_runner.h"

namespace talvero {

int RunProgram() {
    std::string folder = ConfigFolder();
    int playlistLoadedWhole = LoadStoredFiles(folder);

    PlayerThreadRunner player;
    player.Start();
    {
        MainWindow window;
        // The desktop's player controls and media keys, for as long as the window is open.
        MprisService mpris(window);
        // Returns once the close sequence has stored the check boxes and posted a stop.
        window.exec();
    }
    player.BringToRestAndJoin();
    // The thread has ended, so the device it opened is the main thread's to close.
    CloseSoundDevice();
    SaveStoredFiles(folder, playlistLoadedWhole);
    return 0;
}

}  // namespace talvero
