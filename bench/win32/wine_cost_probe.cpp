// The floor under the Windows program's playback cost under Wine: each mode does one part of
// what the player does while it plays, and nothing else, until it is killed.
//
//   talvero_wine_cost_probe poll         Sleep(1) in a loop (the feeder's wake-ups alone)
//   talvero_wine_cost_probe sound        a looping DirectSound buffer playing, the thread asleep
//   talvero_wine_cost_probe sound+poll   the buffer playing and its play cursor read after every
//                                        Sleep(1): the feeder's wait without any decoding
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/sound_device.h"

using namespace talvero::platform;

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kRingBytes = 8 * (kRate / 60) * 4;  // eight chunks of 1/60 s, 16-bit stereo

// Opens the device and starts a looping buffer of silence shaped like the player's ring.
SoundBuffer* StartLoopingBuffer() {
    SoundDevice* device = nullptr;
    if (SoundCreate(&device) != kSoundOk) return nullptr;
    if (SoundSetCooperativeLevel(device, GetDesktopWindow(), kCooperativePriority) != kSoundOk)
        return nullptr;
    WaveFormat format{kWaveFormatPcm, 2, kRate, kRate * 4, 4, 16, 0};
    BufferDescription primary{20, kBufferPrimary, 0, 0, nullptr};
    SoundBuffer* primaryBuffer = nullptr;
    if (SoundCreateBuffer(device, primary, &primaryBuffer) != kSoundOk) return nullptr;
    if (BufferSetFormat(primaryBuffer, format) != kSoundOk) return nullptr;
    BufferDescription ring{20, kBufferCtrlVolume | kBufferGlobalFocus | kBufferGetCurrentPosition2,
                           kRingBytes, 0, &format};
    SoundBuffer* buffer = nullptr;
    if (SoundCreateBuffer(device, ring, &buffer) != kSoundOk) return nullptr;
    void* region = nullptr;
    uint32_t regionBytes = 0;
    if (BufferLock(buffer, 0, kRingBytes, &region, &regionBytes) != kSoundOk) return nullptr;
    std::memset(region, 0, regionBytes);
    BufferUnlock(buffer, region, regionBytes);
    if (BufferPlay(buffer, kPlayLooping) != kSoundOk) return nullptr;
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc == 2 ? argv[1] : "";
    bool poll = std::strcmp(mode, "poll") == 0 || std::strcmp(mode, "sound+poll") == 0;
    bool sound = std::strcmp(mode, "sound") == 0 || std::strcmp(mode, "sound+poll") == 0;
    if (!poll && !sound) {
        std::fprintf(stderr, "usage: talvero_wine_cost_probe poll|sound|sound+poll\n");
        return 2;
    }
    SoundBuffer* buffer = nullptr;
    if (sound && (buffer = StartLoopingBuffer()) == nullptr) {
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
        if (buffer != nullptr) BufferGetCurrentPosition(buffer, &cursor);
    }
}
