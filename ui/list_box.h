// The playlist list box, reached through the dialog-control seam. Items are tied to playlist
// entries by their text only: the list box sorts what it holds, so a position names no entry.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dialog_controls.h"

namespace talvero {

// LB_GETCOUNT, with LB_ERR counted as an empty list box.
int ListBoxItemCount(platform::DialogHandle dialog);
bool IsListBoxItemSelected(platform::DialogHandle dialog, int index);
// The playlist entry an item stands for: the lowest index whose name equals the item's text.
// Nothing when the text cannot be read or names no entry.
std::optional<uint32_t> ResolveListBoxItem(platform::DialogHandle dialog, int index);
void DeleteListBoxItem(platform::DialogHandle dialog, int index);
void DeleteAllListBoxItems(platform::DialogHandle dialog);
void AddListBoxItem(platform::DialogHandle dialog, const char* text);

}  // namespace talvero
