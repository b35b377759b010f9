// Which playlist entry comes after or before the current one. Auto Play's choice when a track
// ends is the same one the desktop's "next" control makes, so both take it from here.
#pragma once

#include <cstdint>

namespace talvero {

// The entry after g_currentIndex in playlist order (wrapping to 0), or a random pick when random
// is set. Takes the next value of the random generator for a pick. count must not be 0.
uint32_t ChooseNextEntry(int32_t random, uint32_t count);
// The entry before g_currentIndex in playlist order, wrapping to the last. count must not be 0.
uint32_t ChoosePreviousEntry(uint32_t count);

}  // namespace talvero
