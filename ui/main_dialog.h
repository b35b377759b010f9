// The main dialog's portable logic: initialisation, commands, closing and the timer tick. It
// reaches its controls only through platform/dialog_controls.h, so the same code runs against
// the real dialog on Windows, the Linux program's window and in-memory controls in the tests.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"
// The resource and control identifiers (IDD_MAIN, IDC_..., ID_...), shared with the resource
// script.
#include "resources/resource_ids.h"

namespace talvero {

// What the Enter key gives while no push button has the focus.
constexpr int kEnterKeyCommand = 1;

// The window's creation: sets the check boxes from the settings and starts the 200 ms timer.
// 1 (the dialog manager then gives the focus to the list box).
int InitializeMainDialog(platform::DialogHandle dialog);
// The close box and "Quit": stores the check boxes, posts a stop, ends the dialog. 1.
int CloseMainDialog(platform::DialogHandle dialog);
// A command with its whole word: the command id in the low 16 bits, the notification code
// above. 1 for the Enter key's command and "Quit", 0 otherwise.
int HandleMainDialogCommand(platform::DialogHandle dialog, uintptr_t command);
// The timer: list refresh, auto-advance, status line. 0.
int HandleTimerTick(platform::DialogHandle dialog);

// The C runtime's rand: state x 214013 + 2531011, bits 16..30; starts at 1, never seeded.
int NextRandom();
void ResetRandom();

}  // namespace talvero
