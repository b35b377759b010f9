#include "engine/player_control.h"

#include "engine/player_state.h"
#include "platform/sound_output.h"

namespace talvero {

PlayerControl g_player;

// Each request is in place before the wake: a ring writer waiting on the output looks at the
// request word as soon as its wait ends.
void PlayerControl::RequestStop() {
    g_controlRequest.store(StopRequest);
    platform::WakeSoundWaiter();
}

void PlayerControl::RequestVolume(int32_t volumeInHundredthsDb) {
    // The volume first: the decode loop reads g_requestedVolume after it sees VolumeRequest.
    g_requestedVolume.store(volumeInHundredthsDb);
    g_controlRequest.store(VolumeRequest);
    platform::WakeSoundWaiter();
}

int32_t PlayerControl::GetSampleRate() {
    return g_sampleRate.load();
}

int32_t PlayerControl::GetBitRate() {
    return g_bitRate.load();
}

}  // namespace talvero
