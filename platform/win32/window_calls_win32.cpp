// The window-system calls behind the dialog-control seam, on the main dialog's own controls.
#include <windows.h>

#include "platform/win32/window_calls.h"

namespace talvero::platform::win32 {

// The header spells these numbers out without windows.h; here both spellings are visible, so a
// wrong digit stops the build instead of sending another message.
static_assert(kBmGetCheck == BM_GETCHECK && kBmSetCheck == BM_SETCHECK);
static_assert(kBstUnchecked == BST_UNCHECKED && kBstChecked == BST_CHECKED);
static_assert(kLbAddString == LB_ADDSTRING && kLbDeleteString == LB_DELETESTRING);
static_assert(kLbGetSel == LB_GETSEL && kLbGetText == LB_GETTEXT && kLbGetCount == LB_GETCOUNT);
static_assert(kLbErr == LB_ERR);
static_assert(kWmSetRedraw == WM_SETREDRAW && kLbGetCurSel == LB_GETCURSEL);
static_assert(kLbInitStorage == LB_INITSTORAGE);

// Returns only once the control has handled the message, so a text passed in lParam has to live no
// longer than the call.
intptr_t SendItemMessage(DialogHandle dialog, int controlId, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
    return SendDlgItemMessageA(static_cast<HWND>(dialog), controlId, message, wParam, lParam);
}

// Only marks the area as stale; the painting comes with a later WM_PAINT.
int RedrawItem(DialogHandle dialog, int controlId) {
    return InvalidateRect(GetDlgItem(static_cast<HWND>(dialog), controlId), nullptr, TRUE);
}

int SetItemText(DialogHandle dialog, int controlId, const char* text) {
    return SetDlgItemTextA(static_cast<HWND>(dialog), controlId, text);
}

// A second call with the same dialog and id replaces the running timer, period included, rather
// than adding another.
uintptr_t SetWindowTimer(DialogHandle dialog, uintptr_t timerId, uint32_t periodInMs) {
    return SetTimer(static_cast<HWND>(dialog), timerId, periodInMs, nullptr);
}

// The dialog does not vanish inside this call: it is closed after the dialog procedure returns.
int EndDialogWith(DialogHandle dialog, intptr_t result) {
    return EndDialog(static_cast<HWND>(dialog), result);
}

}  // namespace talvero::platform::win32
