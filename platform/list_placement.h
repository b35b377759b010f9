// Where a list box that does not sort by itself places a new name: after every row the name does
// not stand before, by the order the player gave (dialog_controls.h).
#pragma once

#include <string_view>

#include "platform/dialog_controls.h"

namespace talvero::platform {

// The row at which name goes among count rows in order; textAt(i) gives row i's text as any
// string with data() and size().
template <typename TextAt>
int ListInsertionRow(std::string_view name, int count, ListNameOrder order, TextAt textAt) {
    int low = 0, high = count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        const auto& text = textAt(middle);
        if (order(name, std::string_view(text.data(), text.size()))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

}  // namespace talvero::platform
