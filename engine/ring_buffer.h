// The looping sound buffer: eight chunks of 1/60 s of 16-bit stereo, written just behind the
// chunk the listener hears, through the sound-output seam (platform/sound_output.h). Everything
// here runs on the player thread and is touched by it alone.
#pragma once

#include <cstdint>

#include "engine/sample_queues.h"
#include "platform/sound_output.h"

namespace talvero {

extern const int32_t g_chunkCount;  // a power of two: chunk indices wrap with g_chunkCount - 1
extern const double g_sampleScale;

extern int32_t g_chunkFrames;    // g_sampleRate / 60, set when the device opens
extern int32_t g_writeChunk;     // next chunk slot to write
extern int32_t g_playChunk;      // chunk of the play cursor as last seen by the feeder
extern int32_t g_deviceOpen;     // the sound output is open
extern int32_t g_bufferPlaying;  // the sound output was started
extern int32_t g_pcmLeft[kMaxChunkFrames];
extern int32_t g_pcmRight[kMaxChunkFrames];

// Silent chunks written after the end of a file; the output finishes once the cursor is in the
// last of them, so the ones before it are the margin for sound a device still holds ahead of
// the listener past its cursor.
constexpr int32_t kSilentChunksAfterSound = 4;

// How long the play cursor may stand still before a waiting writer gives up for this pass.
constexpr uint32_t kCursorStallLimitMs = 500;

// Opens the sound output at g_sampleRate with a silent ring. 1 opened; 0 already open or failed
// (a failure leaves nothing held).
int32_t OpenSoundDevice(platform::WindowHandle window);
void CloseSoundDevice();
// Scales and converts the chunk arrays into chunk slot g_writeChunk. 0 when the output did not
// take it (the slot keeps its old sound).
int32_t WriteChunk();
int32_t FillSilence();
int32_t StartBuffer();
int32_t StopBuffer();
int32_t SetBufferVolume(int32_t volumeInHundredthsDb);
// Chunk slot the listener hears; the last one read when the output cannot tell.
uint32_t GetPlayChunk();
// Writes whole chunks from the queues up to the play chunk, waiting on the output for what is
// heard to move on, until the left queue holds no more than one chunk. Gives up when the cursor
// stands still too long or a stop request arrives.
void FeedRingBuffer();
// At the end of a file: writes what is still queued (the last chunk padded with silence), then
// kSilentChunksAfterSound silent chunks, waits until the cursor is in the last of them, and lets
// the output finish (an output that holds sound ahead of its cursor plays it out). A stop
// request or a stalled cursor ends the wait.
// Returns 1 when everything written was played. Without an output (PaceWithoutSound), waits
// until the queued samples' time has passed and empties the queues.
int32_t PlayOutRingBuffer();
// Serves a posted volume request: clears it, then sets the output's level to the requested one.
void ApplyRequestedVolume();

// When the output did not open for the file: the file plays on silently at its own pace. Whole
// chunks are dropped from the queues as the clock reaches the time they would have been heard,
// so the queues hold no more than a chunk and a decoded frame, and the decode loop keeps the
// file's pace (the status line and Auto Play see it play for as long as it lasts). A stop request
// ends the wait.
void PaceWithoutSound();

// Back to the state of a fresh process: closes the output if it is open (tests).
void ResetRingBuffer();

}  // namespace talvero
