// The main dialog's procedure: turns window messages into calls of the portable dialog logic.
#pragma once

#include <windows.h>

namespace talvero {

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace talvero
