// The two queues between the decoder and the ring buffer, and the chunk taken off them.
// Touched by the player thread only.
#pragma once

#include <cstdint>

#include <mad.h>

#include "engine/sample_queue.h"

namespace talvero {

constexpr int kMaxChunkFrames = 1152;

extern SampleQueue g_leftQueue;
extern SampleQueue g_rightQueue;
extern float g_chunkLeft[kMaxChunkFrames];
extern float g_chunkRight[kMaxChunkFrames];

// libmad's output callback: shapes the frame's samples onto the queues. A one-channel frame
// feeds the right queue with the left samples too, so both channels play the file's sound.
enum mad_flow OutputCallback(void* data, struct mad_header const* header, struct mad_pcm* pcm);

// Fills the first g_chunkFrames entries of the chunk arrays from the queue fronts. Once the left
// queue is down to its last sample, that sample repeats and stays queued.
void TakeChunk();

void ResetSampleQueues();

}  // namespace talvero
