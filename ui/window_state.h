// The state of the main window's logic: the playlist position, the options and the volume. The
// playlist and settings files load and save it; the dialog's commands and its timer tick use it.
// Touched by the user-interface thread only.
#pragma once

#include <cstdint>

#include "engine/player_state.h"

namespace talvero {

extern int32_t g_listMode;  // the current track came from the playlist: the tick may advance it
extern uint32_t g_currentIndex;
extern char g_nowPlayingName[kNameBytes];  // of a file opened on its own
extern int32_t g_listChanged;              // the list box is rebuilt on the next tick
extern int32_t g_volume;                   // hundredths of a decibel, -10000..0
extern int32_t g_loop;
extern int32_t g_autoPlay;
extern int32_t g_random;

// Puts every variable above back to its initial value (tests start from a fresh process state).
void ResetWindowStateVariables();

}  // namespace talvero
