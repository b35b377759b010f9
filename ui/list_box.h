// The playlist list box, reached through the dialog-control seam. Rows are tied to playlist
// entries by their text only: the list box sorts what it holds, so a position names no entry.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/dialog_controls.h"

namespace talvero {

// The playlist entry a row stands for: the lowest index whose name equals the row's text.
// Nothing when the text cannot be read or names no entry.
std::optional<uint32_t> ResolveListBoxItem(platform::DialogHandle dialog, int row);
// Empties the list box and fills it with the playlist's names, in playlist order (the list box
// sorts them in). No row is selected afterwards.
void FillListBoxFromPlaylist(platform::DialogHandle dialog);

}  // namespace talvero
