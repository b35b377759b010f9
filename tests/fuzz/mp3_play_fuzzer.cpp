// Fuzz target: a whole file played through PlayFile into the simulated sound device on its
// virtual clock, as the player thread plays any file the user picks.
//
// Besides the sanitizers' checks (the tag and frame readers walk hostile bytes), what the listener
// hears is compared with libmad alone: every sample libmad decodes from the bytes the player
// takes for the audio must be heard, once and in order, after the leading silence; and the
// player must end with its buffer stopped and the file block released. Which bytes are the
// audio is checked against other projects' files and built cases by the render tool's tests.
#include <cstdint>
#include <vector>

#include "engine/audio_range.h"
#include "engine/file_loading.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "platform/sim/sim_sound_output.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/support/file_block.h"
#include "tests/support/heard_sound.h"
#include "tests/support/reference_decoder.h"

namespace {

using talvero::fuzzing::Require;

void ResetPlayer() {
    talvero::ResetPlayerState();
    talvero::ResetSampleQueues();
    talvero::ResetRingBuffer();
    talvero::sim::ResetSoundDevice();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResetPlayer();
    talvero::fuzzing::InputFile input(data, size);

    Require(talvero::g_player.PlayFile(nullptr, input.Path()) == 1, "a readable file opens");
    Require(talvero::g_fileBuffer == nullptr, "the file block is released");
    Require(!talvero::sim::Snapshot().playing, "the buffer is stopped after the file");

    const talvero::AudioRange audio = talvero::FindAudioRange(data, static_cast<uint32_t>(size));
    Require(audio.start <= audio.end && audio.end <= size, "the audio lies inside the file");
    std::vector<unsigned char> bytes(data + audio.start, data + audio.end);
    talvero::testing::ReferenceSound decoded = talvero::testing::DecodeReference(bytes);
    if (!decoded.samples.empty()) {
        Require(talvero::sim::HeardSampleRate() != 0, "decoded frames open the sound device");
        Require(
            talvero::testing::HeardWholeAndInOrder(talvero::sim::HeardSamples(), decoded.samples),
            "every decoded sample is heard once and in order");
    }
    return 0;
}
