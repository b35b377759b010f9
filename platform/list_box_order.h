// The order in which a sorted list box (LBS_SORT) keeps its items: byte order with the ASCII
// letters folded to lower case, a new item going after those that compare equal to it. Shared
// by every implementation of the dialog-control seam, so that all of them sort alike.
#pragma once

#include <algorithm>
#include <string_view>

namespace talvero::platform {

inline unsigned char FoldListBoxCase(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

inline bool ListBoxSortsBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldListBoxCase(x) < FoldListBoxCase(y);
    });
}

// The index at which LB_ADDSTRING puts text among count items, textAt(i) giving item i's text.
template <typename TextAt>
int ListBoxInsertionIndex(std::string_view text, int count, TextAt textAt) {
    int low = 0, high = count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (ListBoxSortsBefore(text, textAt(middle))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

}  // namespace talvero::platform
