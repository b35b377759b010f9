// Dialog-control seam: the messages the main dialog sends to its own controls, SetDlgItemTextA,
// SetTimer and EndDialog. win32 passes them to the real controls; sim keeps in-memory controls.
#pragma once

#include <cstdint>

namespace talvero::platform {

using DialogHandle = void*;

// Message numbers and results as the window system defines them.
constexpr uint32_t kBmGetCheck = 0x00F0;      // BM_GETCHECK
constexpr uint32_t kBmSetCheck = 0x00F1;      // BM_SETCHECK
constexpr intptr_t kBstUnchecked = 0;         // BST_UNCHECKED
constexpr intptr_t kBstChecked = 1;           // BST_CHECKED
constexpr uint32_t kLbAddString = 0x0180;     // LB_ADDSTRING
constexpr uint32_t kLbDeleteString = 0x0182;  // LB_DELETESTRING
constexpr uint32_t kLbGetSel = 0x0187;        // LB_GETSEL
constexpr uint32_t kLbGetText = 0x0189;       // LB_GETTEXT
constexpr uint32_t kLbGetCount = 0x018B;      // LB_GETCOUNT
constexpr intptr_t kLbErr = -1;               // LB_ERR

// SendDlgItemMessageA. For LB_ADDSTRING and LB_GETTEXT, lParam carries a char pointer.
intptr_t SendDialogItemMessage(DialogHandle dialog, int controlId, uint32_t message,
                               uintptr_t wParam, intptr_t lParam);
int SetDialogItemText(DialogHandle dialog, int controlId, const char* text);
// SetTimer with no callback: the dialog procedure receives WM_TIMER.
uintptr_t SetDialogTimer(DialogHandle dialog, uintptr_t timerId, uint32_t periodInMs);
int EndDialogWith(DialogHandle dialog, intptr_t result);

}  // namespace talvero::platform
