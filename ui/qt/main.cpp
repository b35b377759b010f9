// The Linux program's entry.
#include <QApplication>

#include <cstdio>

#include "ui/qt/command_line.h"
#include "ui/qt/program.h"
#ifdef TALVERO_SIMULATED_SOUND
#include "platform/sim/sim_sound.h"
#endif

int main(int argc, char** argv) {
    int exitStatus = 0;
    // Before Qt starts, so that --help and --version work without a display.
    if (talvero::ReadCommandLine(argc, argv, stdout, stderr, &exitStatus) ==
        talvero::CommandLineAction::Exit) {
        return exitStatus;
    }
#ifdef TALVERO_SIMULATED_SOUND
    talvero::sim::SetClockMode(talvero::sim::ClockMode::RealTime);
#endif
    QApplication application(argc, argv);
    return talvero::RunProgram();
}
