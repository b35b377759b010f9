// The floor under the Windows program's playback cost under Wine: each mode does one part of
// what the player does while it plays, and nothing else, until it is killed.
//
//   talvero_wine_cost_probe poll         Sleep(1) in a loop (the feeder's wake-ups alone)
//   talvero_wine_cost_probe sound        a looping DirectSound buffer playing, the thread asleep
//   talvero_wine_cost_probe sound+poll   the buffer playing and its play cursor read after every
//                                        Sleep(1): the feeder's wait without any decoding
//   talvero_wine_cost_probe edges        Wine's own latency: a buffer holding a tone is started,
//                                        played for a second and stopped; prints "play at US"
//                                        and "stop at US" (host clock, microseconds since 1970)
//                                        just before each call, then ends
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00  // GetSystemTimePreciseAsFileTime
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/directsound/directsound_api.h"
#include "tests/e2e/win32/host_clock.h"

using namespace talvero::directsound;

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kRingBytes = 8 * (kRate / 60) * 4;  // eight chunks of 1/60 s, 16-bit stereo

// The device and a buffer shaped like the player's ring, holding silence or a square wave of
// about 441 Hz.
struct Ring {
    SoundDevice* device = nullptr;
    SoundBuffer* primary = nullptr;
    SoundBuffer* buffer = nullptr;

    bool Open(bool tone) {
        if (SoundCreate(&device) != kSoundOk) return false;
        if (SoundSetCooperativeLevel(device, GetDesktopWindow(), kCooperativePriority) != kSoundOk)
            return false;
        WaveFormat format{kWaveFormatPcm, 2, kRate, kRate * 4, 4, 16, 0};
        BufferDescription primaryDescription{20, kBufferPrimary, 0, 0, nullptr};
        if (SoundCreateBuffer(device, primaryDescription, &primary) != kSoundOk) return false;
        if (BufferSetFormat(primary, format) != kSoundOk) return false;
        BufferDescription ring{20,
                               kBufferCtrlVolume | kBufferGlobalFocus | kBufferGetCurrentPosition2,
                               kRingBytes, 0, &format};
        if (SoundCreateBuffer(device, ring, &buffer) != kSoundOk) return false;
        void* region = nullptr;
        uint32_t regionBytes = 0;
        if (BufferLock(buffer, 0, kRingBytes, &region, &regionBytes) != kSoundOk) return false;
        auto* samples = static_cast<int16_t*>(region);
        for (uint32_t i = 0; i < regionBytes / 2; ++i) {
            samples[i] = tone ? static_cast<int16_t>((i / 2) % 100 < 50 ? 8000 : -8000) : 0;
        }
        BufferUnlock(buffer, region, regionBytes);
        return true;
    }

    ~Ring() {
        if (buffer != nullptr) BufferRelease(buffer);
        if (primary != nullptr) BufferRelease(primary);
        if (device != nullptr) SoundRelease(device);
    }
};

int PlayAndStopATone() {
    Ring ring;
    if (!ring.Open(true)) return 1;
    Sleep(500);  // the device's own start-up is not part of the latency
    std::printf("play at %lld\n", talvero::e2e::NowInMicroseconds());
    std::fflush(stdout);
    BufferPlay(ring.buffer, kPlayLooping);
    Sleep(1000);
    std::printf("stop at %lld\n", talvero::e2e::NowInMicroseconds());
    std::fflush(stdout);
    BufferStop(ring.buffer);
    Sleep(500);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc == 2 ? argv[1] : "";
    if (std::strcmp(mode, "edges") == 0) return PlayAndStopATone();
    bool poll = std::strcmp(mode, "poll") == 0 || std::strcmp(mode, "sound+poll") == 0;
    bool sound = std::strcmp(mode, "sound") == 0 || std::strcmp(mode, "sound+poll") == 0;
    if (!poll && !sound) {
        std::fprintf(stderr, "usage: talvero_wine_cost_probe poll|sound|sound+poll|edges\n");
        return 2;
    }
    Ring ring;
    if (sound && (!ring.Open(false) || BufferPlay(ring.buffer, kPlayLooping) != kSoundOk)) {
        std::fprintf(stderr, "talvero_wine_cost_probe: the sound device did not start\n");
        return 1;
    }
    for (;;) {
        if (!poll) {
            Sleep(INFINITE);
            continue;
        }
        Sleep(1);
        uint32_t cursor = 0;
        if (ring.buffer != nullptr) BufferGetCurrentPosition(ring.buffer, &cursor);
    }
}
