// The Linux program from start to end, once its command line has asked for nothing else.
#pragma once

namespace talvero {

// Loads the settings and the playlist, starts the player thread, runs the window until it is
// closed (by the user or by an exit signal), then saves both files and brings the player to
// rest. A QApplication must exist. Returns the exit status; when the player does not come to
// rest in time, ends the process itself once the files are saved.
int RunProgram();

}  // namespace talvero
