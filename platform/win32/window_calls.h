// The few window-system calls behind the Windows side of the dialog-control seam, and the
// message numbers it sends, declared without windows.h: the mapping from the seam to messages
// (dialog_controls_messages.cpp) is portable code, checked on Linux against a recording
// stand-in and run on Windows over the real calls (window_calls_win32.cpp).
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"

namespace talvero::platform::win32 {

// Message numbers and results as the window system defines them.
constexpr uint32_t kWmSetRedraw = 0x000B;     // WM_SETREDRAW
constexpr uint32_t kBmGetCheck = 0x00F0;      // BM_GETCHECK
constexpr uint32_t kBmSetCheck = 0x00F1;      // BM_SETCHECK
constexpr intptr_t kBstUnchecked = 0;         // BST_UNCHECKED
constexpr intptr_t kBstChecked = 1;           // BST_CHECKED
constexpr uint32_t kLbAddString = 0x0180;     // LB_ADDSTRING
constexpr uint32_t kLbDeleteString = 0x0182;  // LB_DELETESTRING
constexpr uint32_t kLbGetSel = 0x0187;        // LB_GETSEL
constexpr uint32_t kLbGetCurSel = 0x0188;     // LB_GETCURSEL
constexpr uint32_t kLbGetText = 0x0189;       // LB_GETTEXT
constexpr uint32_t kLbGetCount = 0x018B;      // LB_GETCOUNT
constexpr uint32_t kLbInitStorage = 0x01A8;   // LB_INITSTORAGE
constexpr intptr_t kLbErr = -1;               // LB_ERR

// SendDlgItemMessageA. For LB_ADDSTRING and LB_GETTEXT, lParam carries a char pointer.
intptr_t SendItemMessage(DialogHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                         intptr_t lParam);
// InvalidateRect on the whole of a dialog item (GetDlgItem), erasing its background: it is
// painted anew once it is redrawn at all.
int RedrawItem(DialogHandle dialog, int controlId);
// SetDlgItemTextA.
int SetItemText(DialogHandle dialog, int controlId, const char* text);
// SetTimer with no callback: the dialog procedure receives WM_TIMER.
uintptr_t SetWindowTimer(DialogHandle dialog, uintptr_t timerId, uint32_t periodInMs);
// EndDialog.
int EndDialogWith(DialogHandle dialog, intptr_t result);

}  // namespace talvero::platform::win32
