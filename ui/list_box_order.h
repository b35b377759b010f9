// The order of the playlist list box: byte order with the ASCII letters folded to lower case, a
// new name going after those that compare equal to it. The Windows list box keeps this order by
// itself (its sorted style); the list boxes that do not sort by themselves (the Linux program's,
// the tests' in-memory one) are handed this rule with the names they are to show, so all of
// them agree.
#pragma once

#include <string_view>

namespace talvero {

// True when a row of text a stands before one of text b.
bool ListBoxSortsBefore(std::string_view a, std::string_view b);

}  // namespace talvero
