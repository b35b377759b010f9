// The sound seam of the Linux program, forwarded to the output chosen at the first call.
#include "platform/linux/sound_output_choice.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/linux/sound_output_functions.h"
#include "platform/pulse/pulse_sound.h"
#include "platform/sdl/sdl_sound.h"

namespace talvero::platform {

namespace {

const SoundOutputFunctions kPulse = TALVERO_SOUND_OUTPUT_FUNCTIONS(pulse, "pulse");
const SoundOutputFunctions kSdl = TALVERO_SOUND_OUTPUT_FUNCTIONS(sdl, "sdl");

std::once_flag chosenOnce;
// Set once, under chosenOnce; read after it, or alone by the shutdown (nothing to end when no
// output was ever chosen).
std::atomic<const SoundOutputFunctions*> chosen{nullptr};

void Choose() {
    const char* forced = std::getenv("TALVERO_SOUND_OUTPUT");
    if (forced != nullptr && std::strcmp(forced, "pulse") == 0) {
        chosen = &kPulse;
    } else if (forced != nullptr && std::strcmp(forced, "sdl") == 0) {
        chosen = &kSdl;
    } else {
        if (forced != nullptr && *forced != '\0') {
            std::fprintf(stderr, "talvero: TALVERO_SOUND_OUTPUT=%s is neither pulse nor sdl\n",
                         forced);
        }
        // Asking costs one connection attempt, which the pulse output then keeps.
        bool serverAnswers = pulse::ServerAnswers();
        if (!serverAnswers) pulse::ShutDownSound();
        chosen = serverAnswers ? &kPulse : &kSdl;
    }
}

const SoundOutputFunctions& Chosen() {
    std::call_once(chosenOnce, Choose);
    return *chosen.load();
}

}  // namespace

const char* ChosenSoundOutput() {
    return Chosen().name;
}

void ShutDownSoundOutput() {
    if (const SoundOutputFunctions* output = chosen.load()) output->shutDown();
}

void NameSoundOutput(const char* path) {
    Chosen().nameSound(path);
}

int32_t OpenSoundOutput(WindowHandle owner, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount) {
    return Chosen().open(owner, sampleRate, chunkFrames, chunkCount);
}

void CloseSoundOutput() {
    Chosen().close();
}

int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames) {
    return Chosen().writeChunk(slot, frames);
}

int32_t SilenceSoundRing() {
    return Chosen().silenceRing();
}

int32_t StartSoundOutput() {
    return Chosen().start();
}

int32_t FinishSoundOutput() {
    return Chosen().finish();
}

int32_t StopSoundOutput() {
    return Chosen().stop();
}

int32_t GetHeardChunk(uint32_t* slot) {
    return Chosen().getHeardChunk(slot);
}

void WaitForSoundProgress(uint32_t limitInMs) {
    Chosen().waitForProgress(limitInMs);
}

void WakeSoundWaiter() {
    Chosen().wakeWaiter();
}

int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    return Chosen().setLevel(volumeInHundredthsDb);
}

}  // namespace talvero::platform
