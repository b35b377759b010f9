// The main dialog's portable logic: initialisation, commands, closing and the timer tick. It
// reaches its controls only through platform/dialog_controls.h, so the same code runs against
// the real dialog on Windows and against in-memory controls in the tests.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"

namespace talvero {

constexpr int IDD_MAIN = 101;
constexpr int IDR_MAINMENU = 102;
constexpr int IDB_LOGO = 103;
constexpr int IDI_APPICON = 104;
constexpr int IDC_PLAYLIST = 1001;
constexpr int IDC_STATUS = 1003;
constexpr int IDC_RANDOM = 1004;
constexpr int IDC_AUTOPLAY = 1007;
constexpr int IDC_LOOP = 1009;
constexpr int IDC_VOLUMEUP = 1014;
constexpr int IDC_VOLUMEDOWN = 1015;
constexpr int ID_PLAY = 40002;
constexpr int ID_OPENFILE = 40003;
constexpr int ID_OPENLIST = 40004;
constexpr int ID_QUIT = 40005;
constexpr int ID_ADDFILE = 40007;
constexpr int ID_ADDPATH = 40008;
constexpr int ID_STOP = 40009;
constexpr int ID_REMOVEFILE = 40011;
constexpr int ID_REMOVELIST = 40012;
constexpr int IDOK_COMMAND = 1;

// WM_INITDIALOG: sets the check boxes from the settings and starts the 200 ms timer. TRUE.
int InitializeMainDialog(platform::DialogHandle dialog);
// WM_CLOSE and "Quit": stores the check boxes, posts a stop, ends the dialog. TRUE.
int CloseMainDialog(platform::DialogHandle dialog);
// WM_COMMAND with its whole wParam. TRUE for IDOK and "Quit", FALSE otherwise.
int HandleMainDialogCommand(platform::DialogHandle dialog, uintptr_t wParam);
// WM_TIMER: list refresh, auto-advance, status line. FALSE.
int HandleTimerTick(platform::DialogHandle dialog);

// The C runtime's rand: state x 214013 + 2531011, bits 16..30; starts at 1, never seeded.
int NextRandom();
void ResetRandom();

}  // namespace talvero
