#include "ui/track_skipping.h"

#include "engine/play_requests.h"
#include "engine/player_state.h"
#include "ui/window_state.h"
#include "playlist/playlist.h"
#include "resources/resource_ids.h"
#include "ui/check_boxes.h"
#include "ui/entry_order.h"

namespace talvero {

void PlayEntry(uint32_t index) {
    g_currentIndex = index;
    g_listMode = 1;
    RequestPlay(EntryAt(index).path);
}

void PlayNextEntry(platform::DialogHandle dialog) {
    uint32_t count = EntryCount();
    if (count == 0) return;
    // The box holds the live option; what is read is stored, as the timer tick does.
    g_random = ReadCheckBox(dialog, IDC_RANDOM);
    PlayEntry(ChooseNextEntry(g_random, count));
}

void PlayPreviousEntry() {
    uint32_t count = EntryCount();
    if (count == 0) return;
    PlayEntry(ChoosePreviousEntry(count));
}

}  // namespace talvero
