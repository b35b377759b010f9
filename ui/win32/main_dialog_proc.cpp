#include "ui/win32/main_dialog_proc.h"

#include "ui/main_dialog.h"

namespace talvero {

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return InitializeMainDialog(dialog);
        case WM_CLOSE:
            return CloseMainDialog(dialog);
        case WM_COMMAND:
            // The whole wParam: a notification code other than 0 matches no command.
            return HandleMainDialogCommand(dialog, wParam);
        case WM_TIMER:
            return HandleTimerTick(dialog);
        default:
            return FALSE;
    }
}

}  // namespace talvero
