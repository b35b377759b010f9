/*
 * Orders names byte by byte after folding: "abc" equals "ABC" and precedes "abcd".
 */
#include "ui/list_box_order.h"

#include <algorithm>

namespace talvero {
namespace {

unsigned char FoldListBoxCase(char c) {
    // Unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
    unsigned char byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool ListBoxSortsBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return FoldListBoxCase(x) < FoldListBoxCase(y);
    });
}

}  // namespace talvero
