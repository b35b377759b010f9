// The order of the playlist list box: byte order with the ASCII letters folded to lower case, a
// new name going after those that compare equal to it. The Windows list box keeps this order by
// itself (its sorted style); the list boxes that do not sort by themselves (the Linux program's,
// the tests' in-memory one) place each name with ListBoxInsertionIndex, so all of them agree.
#pragma once

#include <algorithm>
#include <string_view>

namespace talvero {

inline unsigned char FoldListBoxCase(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

inline bool ListBoxSortsBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldListBoxCase(x) < FoldListBoxCase(y);
    });
}

// The row at which a new name goes among count rows, textAt(i) giving row i's text as any
// string with data() and size().
template <typename TextAt>
int ListBoxInsertionIndex(std::string_view name, int count, TextAt textAt) {
    int low = 0, high = count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        const auto& text = textAt(middle);
        if (ListBoxSortsBefore(name, std::string_view(text.data(), text.size()))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

}  // namespace talvero
