/*
 * Resets, one module after another, the process-wide state that tests share, so that a test does
 * not start from what an earlier one left behind.
 */
#include "tests/support/fresh_state.h"

#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_dialog.h"
#include "platform/sim/sim_file_dialog.h"
#include "platform/sim/sim_sound.h"
#include "playlist/playlist.h"
#include "ui/main_dialog.h"

namespace talvero::testing {

void ResetEverything() {
    ResetPlayerState();
    ResetSampleQueues();
    ResetRingBuffer();
    sim::ResetSoundDevice();
    ClearPlaylist();
    sim::ResetDialog();
    sim::ResetFileDialog();
    // Called to empty the collected debug texts; the returned ones are dropped.
    sim::TakeDebugTexts();
    ResetRandom();
}

}  // namespace talvero::testing
