// The dialog-control seam as the main dialog's item messages: the list box sorts by itself (its
// sorted style), so the order the player hands in is not needed here, and every result is read as
// the window system gives it.
#include <cstring>

#include "platform/dialog_controls.h"
#include "platform/win32/window_calls.h"
#include "resources/resource_ids.h"

namespace talvero::platform {

using namespace win32;

namespace {
constexpr uintptr_t kTickTimerId = 0;  // the dialog procedure does not look at the id
constexpr intptr_t kDialogResult = 1;
}  // namespace

namespace {

// A list box redrawn after every change of a long list spends nearly all its time redrawing:
// under Wine each name added to the shown list box cost some 10 ms. While redrawing is off the
// list box only notes the change, and draws itself once when it is switched back on.
void StopListRedraw(DialogHandle dialog) {
    SendItemMessage(dialog, IDC_PLAYLIST, kWmSetRedraw, 0, 0);
}

void ResumeListRedraw(DialogHandle dialog) {
    SendItemMessage(dialog, IDC_PLAYLIST, kWmSetRedraw, 1, 0);
    RedrawItem(dialog, IDC_PLAYLIST);
}

void DeleteRowsFromLast(DialogHandle dialog) {
    for (int row = ListRowCount(dialog) - 1; row >= 0; row--) {
        RemoveListRow(dialog, row);
    }
}

}  // namespace

void AddListName(DialogHandle dialog, const char* name, ListNameOrder) {
    SendItemMessage(dialog, IDC_PLAYLIST, kLbAddString, 0, reinterpret_cast<intptr_t>(name));
}

int ListRowCount(DialogHandle dialog) {
    intptr_t count = SendItemMessage(dialog, IDC_PLAYLIST, kLbGetCount, 0, 0);
    return count == kLbErr ? 0 : static_cast<int>(count);
}

int IsListRowSelected(DialogHandle dialog, int row) {
    return SendItemMessage(dialog, IDC_PLAYLIST, kLbGetSel, static_cast<uintptr_t>(row), 0) > 0
               ? 1
               : 0;
}

// LB_GETTEXT trusts the buffer: the list box holds display names only, which fit.
int SelectedListRow(DialogHandle dialog) {
    intptr_t row = SendItemMessage(dialog, IDC_PLAYLIST, kLbGetCurSel, 0, 0);
    return row < 0 ? -1 : static_cast<int>(row);
}

int GetListRowText(DialogHandle dialog, int row, char* text) {
    intptr_t result = SendItemMessage(dialog, IDC_PLAYLIST, kLbGetText,
                                      static_cast<uintptr_t>(row), reinterpret_cast<intptr_t>(text));
    return result == kLbErr ? 0 : 1;
}

void RemoveListRow(DialogHandle dialog, int row) {
    SendItemMessage(dialog, IDC_PLAYLIST, kLbDeleteString, static_cast<uintptr_t>(row), 0);
}

// From the last row to the first, one message each.
void RemoveAllListRows(DialogHandle dialog) {
    StopListRedraw(dialog);
    DeleteRowsFromLast(dialog);
    ResumeListRedraw(dialog);
}

// The list box sorts each name in as it arrives, in the order given, so it ends with the rows it
// would have had name by name. Its storage is reserved once for all of them.
void ReplaceListNames(DialogHandle dialog, const char* const* names, int count, ListNameOrder) {
    StopListRedraw(dialog);
    DeleteRowsFromLast(dialog);
    if (count > 0) {
        size_t textBytes = 0;
        for (int i = 0; i < count; i++) {
            textBytes += strlen(names[i]) + 1;
        }
        SendItemMessage(dialog, IDC_PLAYLIST, kLbInitStorage, static_cast<uintptr_t>(count),
                        static_cast<intptr_t>(textBytes));
        for (int i = 0; i < count; i++) {
            SendItemMessage(dialog, IDC_PLAYLIST, kLbAddString, 0,
                            reinterpret_cast<intptr_t>(names[i]));
        }
    }
    ResumeListRedraw(dialog);
}

void SetCheckBoxTicked(DialogHandle dialog, int checkBoxId, int ticked) {
    uintptr_t state = ticked ? kBstChecked : kBstUnchecked;
    SendItemMessage(dialog, checkBoxId, kBmSetCheck, state, 0);
}

int IsCheckBoxTicked(DialogHandle dialog, int checkBoxId) {
    return SendItemMessage(dialog, checkBoxId, kBmGetCheck, 0, 0) == kBstChecked ? 1 : 0;
}

void ShowStatusLine(DialogHandle dialog, const char* text) {
    SetItemText(dialog, IDC_STATUS, text);
}

// Never killed: it ends with the dialog.
void StartDialogTimer(DialogHandle dialog, uint32_t periodInMs) {
    SetWindowTimer(dialog, kTickTimerId, periodInMs);
}

void CloseDialog(DialogHandle dialog) {
    EndDialogWith(dialog, kDialogResult);
}

}  // namespace talvero::platform
