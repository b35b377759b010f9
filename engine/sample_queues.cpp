/*
 * Shapes each decoded frame into the two queues, then cuts chunks off their fronts for the ring
 * writer. Both queues grow and shrink by equal counts, so the left one's size stands for both.
 * g_chunkFrames must be set before a chunk is taken.
 */
#include "engine/sample_queues.h"

#include <algorithm>
#include <cstring>

#include "engine/ring_buffer.h"
#include "engine/sample_shaping.h"

namespace talvero {

SampleQueue g_leftQueue;
SampleQueue g_rightQueue;
float g_chunkLeft[kMaxChunkFrames];
float g_chunkRight[kMaxChunkFrames];

enum mad_flow OutputCallback(void*, struct mad_header const*, struct mad_pcm* pcm) {
    size_t length = pcm->length;
    if (length == 0) return MAD_FLOW_CONTINUE;
    static_assert(sizeof(mad_fixed_t) == sizeof(int32_t));
    const auto* left = reinterpret_cast<const int32_t*>(pcm->samples[0]);
    const auto* right = reinterpret_cast<const int32_t*>(pcm->samples[pcm->channels == 2 ? 1 : 0]);
    float* shapedLeft = g_leftQueue.AppendSpace(length);
    ShapeSamples(left, shapedLeft, length);
    // This append leaves shapedLeft valid for the copy below, because each queue has its own
    // storage.
    float* shapedRight = g_rightQueue.AppendSpace(length);
    if (right == left) {
        // One channel: the right samples are the left ones, already shaped.
        memcpy(shapedRight, shapedLeft, length * sizeof(float));
    } else {
        ShapeSamples(right, shapedRight, length);
    }
    return MAD_FLOW_CONTINUE;
}

void TakeChunk() {
    size_t frames = static_cast<size_t>(g_chunkFrames);
    size_t queued = g_leftQueue.Size();
    // With an empty queue, queued - 1 would wrap around; the chunk arrays keep their old contents
    // instead.
    if (queued == 0 || frames == 0) return;
    // All but the last queued sample can be taken; the last one fills the rest and stays.
    size_t taken = std::min(frames, queued - 1);
    memcpy(g_chunkLeft, g_leftQueue.Front(), taken * sizeof(float));
    memcpy(g_chunkRight, g_rightQueue.Front(), taken * sizeof(float));
    // With 735 frames and 500 queued, 499 are copied and the 500th fills the other 236 places.
    if (taken < frames) {
        std::fill(g_chunkLeft + taken, g_chunkLeft + frames, g_leftQueue.At(taken));
        std::fill(g_chunkRight + taken, g_chunkRight + frames, g_rightQueue.At(taken));
    }
    g_leftQueue.RemoveFront(taken);
    g_rightQueue.RemoveFront(taken);
}

void ResetSampleQueues() {
    // Releasing rather than clearing makes HasStorage false again.
    g_leftQueue.Release();
    g_rightQueue.Release();
    memset(g_chunkLeft, 0, sizeof g_chunkLeft);
    memset(g_chunkRight, 0, sizeof g_chunkRight);
}

}  // namespace talvero
