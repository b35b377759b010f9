#include "tests/support/fresh_state.h"

#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "platform/sim/sim_sound.h"
#include "playlist/playlist.h"

namespace talvero::testing {

void ResetEverything() {
    ResetPlayerState();
    ResetSampleQueues();
    ResetRingBuffer();
    sim::ResetSoundDevice();
    ClearPlaylist();
}

}  // namespace talvero::testing
