// The Linux program's entry.
#include <QApplication>

#include <cstdio>

#include "platform/linux/sound_output_choice.h"
#include "ui/qt/command_line.h"
#include "ui/qt/exit_signals.h"
#include "ui/qt/program.h"

int main(int argc, char** argv) {
    int exitStatus = 0;
    // Before Qt starts, so that --help and --version work without a display.
    if (talvero::ReadCommandLine(argc, argv, stdout, stderr, &exitStatus) ==
        talvero::CommandLineAction::Exit) {
        return exitStatus;
    }
    QApplication application(argc, argv);
    // Ties the window to talvero.desktop, whose icon a Wayland desktop then shows for it.
    QGuiApplication::setDesktopFileName(QStringLiteral("talvero"));
    exitStatus = talvero::RunProgram();
    // The output was closed when the player came to rest; its connection to the sound server
    // (or SDL's audio) ends with the program.
    talvero::platform::ShutDownSoundOutput();
    talvero::EndByTheExitSignal();
    return exitStatus;
}
