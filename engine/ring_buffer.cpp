#include "engine/ring_buffer.h"

#include <algorithm>
#include <cstring>

#include "engine/pcm_conversion.h"
#include "engine/player_state.h"
#include "engine/ring_underruns.h"
#include "platform/system_clock.h"

namespace talvero {

using namespace platform;

const int32_t g_chunkCount = 8;
const int32_t g_stereoOutput = 1;
const double g_sampleScale = 32767.0;
const uint16_t g_bitsPerSample = 16;
const int32_t g_fastConvert = 1;

// All of these start as zero (static storage); ResetRingBuffer puts them back to it.
int32_t g_chunkFrames;
int32_t g_bytesPerFrame;
int32_t g_writeChunk;
int32_t g_playChunk;
int32_t g_deviceOpen;
int32_t g_bufferPlaying;
SoundDevice* g_soundDevice;
SoundBuffer* g_primaryBuffer;
SoundBuffer* g_ringBuffer;
int32_t g_pcmLeft[kMaxChunkFrames];
int32_t g_pcmRight[kMaxChunkFrames];

namespace {

constexpr uint32_t kBufferDescriptionBytes = 20;
constexpr uint32_t kRingBufferFlags =
    kBufferCtrlPan | kBufferCtrlVolume | kBufferGlobalFocus | kBufferGetCurrentPosition2;

uint32_t lastReadPlayChunk;
// Where and since when the feeder last saw the cursor stand, for the stall rule.
uint32_t watchedCursorChunk;
uint32_t watchedSinceMs;

uint32_t ChunkBytes() {
    return static_cast<uint32_t>(g_bytesPerFrame * g_chunkFrames);
}
uint32_t RingBytes() {
    return ChunkBytes() * static_cast<uint32_t>(g_chunkCount);
}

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

void StartWatchingCursor(uint32_t chunk) {
    watchedCursorChunk = chunk;
    watchedSinceMs = TickCountMs();
}

// True once the cursor has stayed in one chunk for the stall limit.
bool CursorStalled(uint32_t chunk) {
    if (chunk != watchedCursorChunk) {
        StartWatchingCursor(chunk);
        return false;
    }
    return TickCountMs() - watchedSinceMs >= kCursorStallLimitMs;
}

// Waits until chunk slot g_writeChunk is not the one playing. False when the cursor stalled or a
// stop request arrived: the decode loop then stops the buffer at once instead of a chunk later.
bool WaitForWritableChunk() {
    for (;;) {
        if (g_writeChunk >= static_cast<int32_t>(GetPlayChunk())) Sleep(1);
        g_playChunk = static_cast<int32_t>(GetPlayChunk());
        if (g_writeChunk != g_playChunk) return true;
        if (g_controlRequest.load() == StopRequest) return false;
        if (CursorStalled(static_cast<uint32_t>(g_playChunk))) return false;
    }
}

void AdvanceWriteChunk() {
    g_writeChunk = (g_writeChunk + 1) & (g_chunkCount - 1);
}

// Writes the chunk arrays into the next slot and keeps the buffer playing.
void WriteNextChunk() {
    WriteChunk();  // a failed lock keeps the slot's old contents; the writer moves on regardless
    AdvanceWriteChunk();
    StartBuffer();
}

}  // namespace

int32_t OpenSoundDevice(WindowHandle window) {
    if (g_deviceOpen) return 0;
    int32_t chunkFrames = g_sampleRate.load() / 60;
    if (chunkFrames <= 0 || chunkFrames > kMaxChunkFrames) return 0;
    g_chunkFrames = chunkFrames;
    std::fill_n(g_pcmLeft, g_chunkFrames, 0);
    std::fill_n(g_pcmRight, g_chunkFrames, 0);
    g_writeChunk = 0;
    g_playChunk = 0;

    if (SoundCreate(&g_soundDevice) != kSoundOk) {
        g_soundDevice = nullptr;
        return 0;
    }
    if (SoundSetCooperativeLevel(g_soundDevice, window, kCooperativePriority) != kSoundOk) {
        ReleaseDevice();
        return 0;
    }
    BufferDescription primary{kBufferDescriptionBytes, kBufferPrimary, 0, 0, nullptr};
    if (SoundCreateBuffer(g_soundDevice, primary, &g_primaryBuffer) != kSoundOk) {
        g_primaryBuffer = nullptr;
        ReleaseDevice();
        return 0;
    }
    uint32_t rate = static_cast<uint32_t>(g_sampleRate.load());
    WaveFormat format{kWaveFormatPcm, 2, rate, rate * 4, 4, g_bitsPerSample, 0};
    g_bytesPerFrame = 4;
    if (BufferSetFormat(g_primaryBuffer, format) != kSoundOk) {
        ReleasePrimary();
        ReleaseDevice();
        return 0;
    }
    BufferDescription ring{kBufferDescriptionBytes, kRingBufferFlags, RingBytes(), 0, &format};
    if (SoundCreateBuffer(g_soundDevice, ring, &g_ringBuffer) != kSoundOk) {
        g_ringBuffer = nullptr;
        ReleasePrimary();
        ReleaseDevice();
        return 0;
    }
    g_deviceOpen = 1;
    lastReadPlayChunk = 0;
    StartWatchingCursor(0);
    // A new buffer's memory is not promised to be silent; clear it before any chunk is written,
    // so that starting playback never has to wipe what was written.
    FillSilence();
    return 1;
}

void CloseSoundDevice() {
    if (!g_deviceOpen) return;
    FillSilence();
    if (g_primaryBuffer != nullptr) ReleasePrimary();
    if (g_ringBuffer != nullptr) {
        BufferStop(g_ringBuffer);
        g_bufferPlaying = 0;
        BufferRelease(g_ringBuffer);
        g_ringBuffer = nullptr;
    }
    if (g_soundDevice != nullptr) ReleaseDevice();
    g_deviceOpen = 0;
}

uint32_t GetPlayChunk() {
    uint32_t cursor = 0;
    if (BufferGetCurrentPosition(g_ringBuffer, &cursor) == kSoundOk) {
        const uint32_t chunk = cursor / ChunkBytes();
        CountUnderrun(lastReadPlayChunk, chunk, g_writeChunk);
        lastReadPlayChunk = chunk;
    }
    return lastReadPlayChunk;
}

int32_t WriteChunk() {
    ScaleChunk(g_chunkLeft, g_sampleScale, g_chunkFrames, g_pcmLeft);
    ScaleChunk(g_chunkRight, g_sampleScale, g_chunkFrames, g_pcmRight);
    void* region = nullptr;
    uint32_t regionSize = 0;
    uint32_t offset = static_cast<uint32_t>(g_writeChunk) * ChunkBytes();
    if (LockRing(offset, ChunkBytes(), &region, &regionSize) != kSoundOk) return 0;
    ConvertChunkTo16Bit(g_pcmLeft, g_pcmRight, g_chunkFrames, static_cast<int16_t*>(region));
    BufferUnlock(g_ringBuffer, region, regionSize);
    return 1;
}

int32_t FillSilence() {
    if (!g_deviceOpen) return 0;
    void* region = nullptr;
    uint32_t regionSize = 0;
    if (LockRing(0, RingBytes(), &region, &regionSize) != kSoundOk) return 0;
    std::fill_n(static_cast<int16_t*>(region), RingBytes() / 2, int16_t{0});
    return BufferUnlock(g_ringBuffer, region, regionSize) == kSoundOk ? 1 : 0;
}

int32_t StartBuffer() {
    if (g_bufferPlaying) return 1;
    if (BufferPlay(g_ringBuffer, kPlayLooping) != kSoundOk) return 0;
    g_bufferPlaying = 1;
    return 1;
}

int32_t StopBuffer() {
    if (!g_bufferPlaying) return 1;
    if (BufferStop(g_ringBuffer) != kSoundOk) return 0;
    g_bufferPlaying = 0;
    return 1;
}

int32_t SetBufferVolume(int32_t volumeInHundredthsDb) {
    if (g_ringBuffer != nullptr) BufferSetVolume(g_ringBuffer, volumeInHundredthsDb);
    return 1;
}

void FeedRingBuffer() {
    const size_t chunkFrames = static_cast<size_t>(g_chunkFrames);
    while (g_leftQueue.HasStorage() && g_leftQueue.Size() > chunkFrames) {
        if (!WaitForWritableChunk()) return;
        // Only whole chunks of queued samples are written, so no sample is ever repeated; the
        // rest waits for the next decoded frame.
        do {
            TakeChunk();
            WriteNextChunk();
        } while (g_writeChunk != g_playChunk && g_leftQueue.Size() > chunkFrames);
    }
}

int32_t PlayOutRingBuffer() {
    if (!g_deviceOpen) return 0;
    const size_t chunkFrames = static_cast<size_t>(g_chunkFrames);
    FeedRingBuffer();
    if (g_leftQueue.Size() > chunkFrames) return 0;  // the cursor stalled, or a stop request

    size_t rest = g_leftQueue.Size();
    if (rest == 0 && !g_bufferPlaying) return 1;  // nothing was ever written
    if (rest > 0) {
        if (!WaitForWritableChunk()) return 0;
        std::copy_n(g_leftQueue.Front(), rest, g_chunkLeft);
        std::copy_n(g_rightQueue.Front(), rest, g_chunkRight);
        std::fill(g_chunkLeft + rest, g_chunkLeft + chunkFrames, 0.0f);
        std::fill(g_chunkRight + rest, g_chunkRight + chunkFrames, 0.0f);
        g_leftQueue.Clear();
        g_rightQueue.Clear();
        WriteNextChunk();
    }

    // The slot after the sound gets silence; once the cursor is in it, all sound was heard.
    const int32_t endChunk = g_writeChunk;
    if (!WaitForWritableChunk()) return 0;
    std::fill_n(g_chunkLeft, chunkFrames, 0.0f);
    std::fill_n(g_chunkRight, chunkFrames, 0.0f);
    WriteNextChunk();

    const uint32_t ringMs = static_cast<uint32_t>(1000 * g_chunkCount / 60 + 1);
    const uint32_t startMs = TickCountMs();
    StartWatchingCursor(GetPlayChunk());
    for (;;) {
        uint32_t playing = GetPlayChunk();
        if (static_cast<int32_t>(playing) == endChunk) return 1;
        if (g_controlRequest.load() == StopRequest) return 0;
        if (CursorStalled(playing)) return 0;
        if (TickCountMs() - startMs > ringMs + kCursorStallLimitMs) return 0;
        Sleep(1);
    }
}

void ResetRingBuffer() {
    g_chunkFrames = 0;
    g_bytesPerFrame = 0;
    g_writeChunk = 0;
    g_playChunk = 0;
    g_deviceOpen = 0;
    g_bufferPlaying = 0;
    g_soundDevice = nullptr;
    g_primaryBuffer = nullptr;
    g_ringBuffer = nullptr;
    memset(g_pcmLeft, 0, sizeof g_pcmLeft);
    memset(g_pcmRight, 0, sizeof g_pcmRight);
    lastReadPlayChunk = 0;
    watchedCursorChunk = 0;
    watchedSinceMs = 0;
    g_ringUnderruns = 0;
}

}  // namespace talvero
