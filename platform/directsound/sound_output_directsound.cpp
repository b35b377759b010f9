// The sound-output seam over DirectSound: the calls the Windows program has always made, in the
// same order and with the same handling of every failure, translated into the seam's 1/0 results
// here and nowhere else. Portable code over directsound_api.h, so that the sequence runs against
// the simulated DirectSound in the native tests and against the real one on Windows.
#include "platform/directsound/sound_output_directsound.h"

#include <algorithm>
#include <cstring>

#include "platform/sound_output.h"
#include "platform/system_clock.h"

namespace talvero::directsound {

SoundDevice* g_soundDevice;
SoundBuffer* g_primaryBuffer;
SoundBuffer* g_ringBuffer;

namespace {

// The description without the 3D-algorithm field (DSBUFFERDESC1).
constexpr uint32_t kBufferDescriptionBytes = 20;
constexpr uint32_t kRingBufferFlags =
    kBufferCtrlPan | kBufferCtrlVolume | kBufferGlobalFocus | kBufferGetCurrentPosition2;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBytesPerFrame = 4;

// The geometry of the open ring. Player thread only.
uint32_t chunkBytes;
uint32_t ringBytes;

void ReleaseDevice() {
    SoundRelease(g_soundDevice);
    g_soundDevice = nullptr;
}

void ReleasePrimary() {
    BufferRelease(g_primaryBuffer);
    g_primaryBuffer = nullptr;
}

// Lock with one Restore and retry when the buffer memory was lost.
SoundResult LockRing(uint32_t offset, uint32_t size, void** region, uint32_t* regionSize) {
    SoundResult result = BufferLock(g_ringBuffer, offset, size, region, regionSize);
    if (result == kSoundBufferLost) {
        BufferRestore(g_ringBuffer);
        result = BufferLock(g_ringBuffer, offset, size, region, regionSize);
    }
    if (result == kSoundOk && (*region == nullptr || *regionSize < size))
        result = kSoundGenericError;
    return result;
}

}  // namespace

}  // namespace talvero::directsound

namespace talvero::platform {

using namespace directsound;

// DirectSound lists no sounds by name.
void NameSoundOutput(const char*) {}

int32_t OpenSoundOutput(WindowHandle owner, uint32_t sampleRate, uint32_t chunkFrames,
                        uint32_t chunkCount) {
    if (g_soundDevice != nullptr || g_ringBuffer != nullptr) return 0;
    if (sampleRate == 0 || chunkFrames == 0 || chunkCount == 0) return 0;
    if (SoundCreate(&g_soundDevice) != kSoundOk) {
        g_soundDevice = nullptr;
        return 0;
    }
    if (SoundSetCooperativeLevel(g_soundDevice, owner, kCooperativePriority) != kSoundOk) {
        ReleaseDevice();
        return 0;
    }
    BufferDescription primary{kBufferDescriptionBytes, kBufferPrimary, 0, 0, nullptr};
    if (SoundCreateBuffer(g_soundDevice, primary, &g_primaryBuffer) != kSoundOk) {
        g_primaryBuffer = nullptr;
        ReleaseDevice();
        return 0;
    }
    WaveFormat format{kWaveFormatPcm, kChannels,      sampleRate, sampleRate * kBytesPerFrame,
                      kBytesPerFrame, kBitsPerSample, 0};
    if (BufferSetFormat(g_primaryBuffer, format) != kSoundOk) {
        ReleasePrimary();
        ReleaseDevice();
        return 0;
    }
    chunkBytes = kBytesPerFrame * chunkFrames;
    ringBytes = chunkBytes * chunkCount;
    BufferDescription ring{kBufferDescriptionBytes, kRingBufferFlags, ringBytes, 0, &format};
    if (SoundCreateBuffer(g_soundDevice, ring, &g_ringBuffer) != kSoundOk) {
        g_ringBuffer = nullptr;
        ReleasePrimary();
        ReleaseDevice();
        return 0;
    }
    // A new buffer's memory is not promised to be silent; clear it before any chunk is written,
    // so that starting playback never has to wipe what was written. A failure here leaves the
    // open standing, as it always has.
    SilenceSoundRing();
    return 1;
}

void CloseSoundOutput() {
    if (g_primaryBuffer != nullptr) ReleasePrimary();
    if (g_ringBuffer != nullptr) {
        BufferStop(g_ringBuffer);
        BufferRelease(g_ringBuffer);
        g_ringBuffer = nullptr;
    }
    if (g_soundDevice != nullptr) ReleaseDevice();
}

int32_t WriteSoundChunk(uint32_t slot, const int16_t* frames) {
    if (g_ringBuffer == nullptr) return 0;
    void* region = nullptr;
    uint32_t regionSize = 0;
    if (LockRing(slot * chunkBytes, chunkBytes, &region, &regionSize) != kSoundOk) return 0;
    memcpy(region, frames, chunkBytes);
    BufferUnlock(g_ringBuffer, region, regionSize);  // only the silencing looks at this result
    return 1;
}

int32_t SilenceSoundRing() {
    if (g_ringBuffer == nullptr) return 0;
    void* region = nullptr;
    uint32_t regionSize = 0;
    if (LockRing(0, ringBytes, &region, &regionSize) != kSoundOk) return 0;
    std::fill_n(static_cast<int16_t*>(region), ringBytes / 2, int16_t{0});
    return BufferUnlock(g_ringBuffer, region, regionSize) == kSoundOk ? 1 : 0;
}

int32_t StartSoundOutput() {
    if (g_ringBuffer == nullptr) return 0;
    return BufferPlay(g_ringBuffer, kPlayLooping) == kSoundOk ? 1 : 0;
}

// DirectSound plays the ring itself: the silent chunks written after the sound already cover
// what Wine's mixer holds past the cursor, and nothing is asked of DirectSound here.
int32_t FinishSoundOutput() {
    return g_ringBuffer == nullptr ? 0 : 1;
}

int32_t StopSoundOutput() {
    if (g_ringBuffer == nullptr) return 0;
    return BufferStop(g_ringBuffer) == kSoundOk ? 1 : 0;
}

int32_t GetHeardChunk(uint32_t* slot) {
    if (g_ringBuffer == nullptr) return 0;
    uint32_t cursor = 0;
    if (BufferGetCurrentPosition(g_ringBuffer, &cursor) != kSoundOk) return 0;
    *slot = cursor / chunkBytes;
    return 1;
}

// DirectSound tells nothing about its cursor's moves unless asked for notifications, which the
// program never did: the writer looks again after the kernel's 1 ms sleep, whatever the limit.
void WaitForSoundProgress(uint32_t) {
    Sleep(1);
}

// A request is seen after the 1 ms sleep under way.
void WakeSoundWaiter() {}

int32_t SetSoundLevel(int32_t volumeInHundredthsDb) {
    if (g_ringBuffer == nullptr) return 0;
    BufferSetVolume(g_ringBuffer, volumeInHundredthsDb);  // its result was never looked at
    return 1;
}

}  // namespace talvero::platform
