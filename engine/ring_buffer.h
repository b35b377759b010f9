// The looping sound buffer: eight chunks of 1/60 s of 16-bit stereo, written just behind the
// play cursor. Everything here runs on the player thread and is touched by it alone.
#pragma once

#include <cstdint>

#include "engine/sample_queues.h"
#include "platform/sound_device.h"

namespace talvero {

extern const int32_t g_chunkCount;  // a power of two: chunk indices wrap with g_chunkCount - 1
extern const int32_t g_stereoOutput;
extern const double g_sampleScale;
extern const uint16_t g_bitsPerSample;
extern const int32_t g_fastConvert;

extern int32_t g_chunkFrames;    // g_sampleRate / 60, set when the device opens
extern int32_t g_bytesPerFrame;  // 4
extern int32_t g_writeChunk;     // next chunk slot to write
extern int32_t g_playChunk;      // chunk of the play cursor as last seen by the feeder
extern int32_t g_deviceOpen;
extern int32_t g_bufferPlaying;
extern platform::SoundDevice* g_soundDevice;
extern platform::SoundBuffer* g_primaryBuffer;
extern platform::SoundBuffer* g_ringBuffer;
extern int32_t g_pcmLeft[kMaxChunkFrames];
extern int32_t g_pcmRight[kMaxChunkFrames];

// How long the play cursor may stand still before a waiting writer gives up for this pass.
constexpr uint32_t kCursorStallLimitMs = 500;

// Opens the device at g_sampleRate with a silent ring. 1 opened; 0 already open or failed (a
// failure leaves nothing held).
int32_t OpenSoundDevice(platform::WindowHandle window);
void CloseSoundDevice();
// Scales and converts the chunk arrays into chunk slot g_writeChunk. 0 when locking failed.
int32_t WriteChunk();
int32_t FillSilence();
int32_t StartBuffer();
int32_t StopBuffer();
int32_t SetBufferVolume(int32_t volumeInHundredthsDb);
// Chunk slot under the play cursor; the last one read when the position cannot be read.
uint32_t GetPlayChunk();
// Writes whole chunks from the queues up to the play chunk, waiting in 1 ms sleeps, until the
// left queue holds no more than one chunk. Gives up when the cursor stands still too long or a
// stop request arrives.
void FeedRingBuffer();
// At the end of a file: writes what is still queued (the last chunk padded with silence) and
// waits until the cursor has played all of it. A stop request or a stalled cursor ends the wait.
// Returns 1 when everything written was played.
int32_t PlayOutRingBuffer();

// Back to the state of a fresh process, holding no device (tests).
void ResetRingBuffer();

}  // namespace talvero
