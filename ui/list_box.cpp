/*
 * Hands the playlist's names to the list box and turns a row's text back into a playlist index, so
 * nothing here tracks the sorted positions.
 */
#include "ui/list_box.h"

#include <vector>

#include "playlist/playlist.h"
#include "ui/list_box_order.h"

namespace talvero {

// A smaller row buffer could cut a name, and the lookup by text would then miss its entry.
static_assert(platform::kListRowTextBytes == kNameBytes, "a row holds any display name");

std::optional<uint32_t> ResolveListBoxItem(platform::DialogHandle dialog, int row) {
    char text[platform::kListRowTextBytes] = {};
    if (!platform::GetListRowText(dialog, row, text)) return std::nullopt;
    return FindEntryByName(text);
}

void FillListBoxFromPlaylist(platform::DialogHandle dialog) {
    std::vector<const char*> names;
    names.reserve(EntryCount());
    for (uint32_t index = 0; index < EntryCount(); index++) {
        names.push_back(EntryAt(index).name);
    }
    platform::ReplaceListNames(dialog, names.data(), static_cast<int>(names.size()),
                               ListBoxSortsBefore);
}

}  // namespace talvero
