/*
 * Lines up two sample sequences at their first non-zero sample, then requires an exact match there
 * and silence everywhere else.
 */
#include "tests/support/heard_sound.h"

#include <algorithm>
#include <cstddef>

namespace talvero::testing {

bool HeardWholeAndInOrder(const std::vector<int16_t>& heard, const std::vector<int16_t>& decoded) {
    auto isSound = [](int16_t sample) { return sample != 0; };
    auto decodedSound = std::find_if(decoded.begin(), decoded.end(), isSound);
    auto heardSound = std::find_if(heard.begin(), heard.end(), isSound);
    // With no sound to line up by, only silence of at least the decoded length can match.
    if (decodedSound == decoded.end()) {
        return heardSound == heard.end() && heard.size() >= decoded.size();
    }
    if (heardSound == heard.end()) return false;
    // Where decoded[0] falls in heard: first sound at 10 in heard and at 2 in decoded gives 8. A
    // negative start means that leading silence was cut, and the length check keeps std::equal
    // inside heard.
    ptrdiff_t start = (heardSound - heard.begin()) - (decodedSound - decoded.begin());
    if (start < 0 || static_cast<size_t>(start) + decoded.size() > heard.size()) return false;
    if (!std::equal(decoded.begin(), decoded.end(), heard.begin() + start)) return false;
    // Silence on either side.
    return std::none_of(heard.begin(), heard.begin() + start, isSound) &&
           std::none_of(heard.begin() + start + static_cast<ptrdiff_t>(decoded.size()), heard.end(),
                        isSound);
}

}  // namespace talvero::testing
