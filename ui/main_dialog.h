// The main dialog's portable logic: initialisation, commands, closing and the timer tick. It
// reaches its controls only through platform/dialog_controls.h, so the same code runs against
// the real dialog on Windows and against in-memory controls in the tests.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"
// The resource and control identifiers (IDD_MAIN, IDC_..., ID_...), shared with the resource
// script.
#include "resources/resource_ids.h"

namespace talvero {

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
