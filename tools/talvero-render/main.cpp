// talvero-render INPUT OUTPUT.wav
// Plays INPUT through the player's engine into the simulated sound output on a virtual clock and
// writes what a listener would hear, from the start of playback until the buffer stops.
#include <cstdio>

#include "engine/player_control.h"
#include "engine/ring_underruns.h"
#include "platform/sim/sim_sound_output.h"
#include "tools/talvero-render/wav_writer.h"

namespace {

// Heard frames arrive before the device's rate is known to the writer, so the file is opened
// at the first frame, at the rate the device was opened with.
struct Capture {
    const char* outputPath;
    talvero::WavWriter wav;
    bool opened = false;
    bool openFailed = false;
};

void CollectHeard(const int16_t* samples, size_t count, uint32_t sampleRate, void* context) {
    auto* capture = static_cast<Capture*>(context);
    if (!capture->opened && !capture->openFailed) {
        capture->opened = capture->wav.Open(capture->outputPath, sampleRate);
        capture->openFailed = !capture->opened;
    }
    if (capture->opened) capture->wav.Append(samples, count);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvero-render INPUT OUTPUT.wav\n");
        return 2;
    }
    const char* input = argv[1];
    Capture capture{argv[2], {}, false, false};

    talvero::sim::ResetSoundDevice();
    talvero::sim::SetHeardSink(CollectHeard, &capture);
    if (talvero::g_player.PlayFile(nullptr, input) == 0) {
        std::fprintf(stderr, "talvero-render: cannot open %s\n", input);
        return 1;
    }
    // The writer is never late on the virtual clock; a count above 0 is a fault of the engine.
    std::fprintf(stderr, "talvero-render: ring underruns: %u\n",
                 static_cast<unsigned>(talvero::g_ringUnderruns));
    // Every decoded frame is heard, since the end of a file is played out. Nothing heard means
    // no frame decoded, even when a frame header alone gave a rate and opened the device.
    if (!capture.opened && !capture.openFailed) {
        std::fprintf(stderr, "talvero-render: no playable frame in %s\n", input);
        return 1;
    }
    if (!capture.opened || !capture.wav.Finish()) {
        std::fprintf(stderr, "talvero-render: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
