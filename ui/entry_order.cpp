#include "ui/entry_order.h"

#include "engine/player_state.h"
#include "ui/main_dialog.h"

namespace talvero {

// Playlist order, not the list box's. The comparison is unsigned, so an index left past the end
// (entries removed since) also wraps to 0.
uint32_t ChooseNextEntry(int32_t random, uint32_t count) {
    if (random) return static_cast<uint32_t>(NextRandom()) % count;
    uint32_t next = g_currentIndex + 1;
    return next < count ? next : 0;
}

uint32_t ChoosePreviousEntry(uint32_t count) {
    if (g_currentIndex == 0 || !(g_currentIndex < count)) return count - 1;
    return g_currentIndex - 1;
}

}  // namespace talvero
