// The Linux program from start to end, once its command line has asked for nothing else.
#pragma once

namespace talvero {

// Loads the settings and the playlist, starts the player thread, runs the window until it is
// closed, brings the player to rest and saves both files. A QApplication must exist. Returns
// the exit status.
int RunProgram();

}  // namespace talvero
