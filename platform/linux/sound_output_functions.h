// The sound seam's functions as one table, so that a program can choose its output at start and
// a test can run the same cases against every output.
#pragma once

#include <cstdint>

#include "platform/sound_output.h"

namespace talvero::platform {

struct SoundOutputFunctions {
    const char* name;
    void (*nameSound)(const char* path);
    int32_t (*open)(WindowHandle, uint32_t sampleRate, uint32_t chunkFrames, uint32_t chunkCount);
    void (*close)();
    int32_t (*writeChunk)(uint32_t slot, const int16_t* frames);
    int32_t (*silenceRing)();
    int32_t (*start)();
    int32_t (*finish)();
    int32_t (*stop)();
    int32_t (*getHeardChunk)(uint32_t* slot);
    void (*waitForProgress)(uint32_t limitInMs);
    void (*wakeWaiter)();
    int32_t (*setLevel)(int32_t volumeInHundredthsDb);
    void (*shutDown)();  // the program's end
};

// The table of the functions of one namespace that says the seam's names (pulse, sdl).
#define TALVERO_SOUND_OUTPUT_FUNCTIONS(ns, label)                                              \
    ::talvero::platform::SoundOutputFunctions {                                                \
        label, ns::NameSoundOutput, ns::OpenSoundOutput, ns::CloseSoundOutput,                 \
            ns::WriteSoundChunk, ns::SilenceSoundRing, ns::StartSoundOutput,                   \
            ns::FinishSoundOutput, ns::StopSoundOutput, ns::GetHeardChunk,                     \
            ns::WaitForSoundProgress, ns::WakeSoundWaiter, ns::SetSoundLevel, ns::ShutDownSound \
    }

}  // namespace talvero::platform
