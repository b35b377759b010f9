#include "ui/list_box.h"

#include "playlist/playlist.h"
#include "ui/main_dialog.h"

namespace talvero {

using platform::SendDialogItemMessage;

int ListBoxItemCount(platform::DialogHandle dialog) {
    intptr_t count = SendDialogItemMessage(dialog, IDC_PLAYLIST, platform::kLbGetCount, 0, 0);
    return count == platform::kLbErr ? 0 : static_cast<int>(count);
}

bool IsListBoxItemSelected(platform::DialogHandle dialog, int index) {
    return SendDialogItemMessage(dialog, IDC_PLAYLIST, platform::kLbGetSel,
                                 static_cast<uintptr_t>(index), 0) > 0;
}

std::optional<uint32_t> ResolveListBoxItem(platform::DialogHandle dialog, int index) {
    // Items are display names, so 256 bytes hold the longest with its terminator.
    char text[kNameBytes] = {};
    intptr_t result =
        SendDialogItemMessage(dialog, IDC_PLAYLIST, platform::kLbGetText,
                              static_cast<uintptr_t>(index), reinterpret_cast<intptr_t>(text));
    if (result == platform::kLbErr) return std::nullopt;
    return FindEntryByName(text);
}

void DeleteListBoxItem(platform::DialogHandle dialog, int index) {
    SendDialogItemMessage(dialog, IDC_PLAYLIST, platform::kLbDeleteString,
                          static_cast<uintptr_t>(index), 0);
}

void DeleteAllListBoxItems(platform::DialogHandle dialog) {
    for (int index = ListBoxItemCount(dialog) - 1; index >= 0; index--) {
        DeleteListBoxItem(dialog, index);
    }
}

void AddListBoxItem(platform::DialogHandle dialog, const char* text) {
    SendDialogItemMessage(dialog, IDC_PLAYLIST, platform::kLbAddString, 0,
                          reinterpret_cast<intptr_t>(text));
}

}  // namespace talvero
