/*
 * Feeds hand-made decoder frames to OutputCallback and numbered samples to TakeChunk, then
 * compares the global left and right queues and the chunk buffers with values worked out on the
 * spot. The queues are shared state, so the fixture's reset has to come before each use. The last
 * test runs a queue of its own through both ways of appending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "tests/support/fresh_state.h"

namespace talvero {
namespace {

class SampleQueues : public testing::FreshState {};

// The two channels differ at each index, starting with 0 against -7, so swapped or mixed channels
// show up. Both are filled even for a one-channel frame. The length must stay within the 1152
// samples a mad_pcm channel holds.
mad_pcm MakePcm(unsigned channels, unsigned length) {
    mad_pcm pcm{};
    pcm.channels = static_cast<unsigned short>(channels);
    pcm.length = static_cast<unsigned short>(length);
    for (unsigned i = 0; i < length; ++i) {
        pcm.samples[0][i] = static_cast<mad_fixed_t>(i * 1000);
        pcm.samples[1][i] = -static_cast<mad_fixed_t>(i * 3000 + 7);
    }
    return pcm;
}

// The shaping by its definition: sin(sample x the factor) in double precision, rounded to the
// nearest float (the kernels themselves are proven against this by the shaping test).
float Shaped(mad_fixed_t sample) {
    return static_cast<float>(std::sin(static_cast<double>(sample) * 2.8795393746894325e-9));
}

// Each value equals its position in the queue, negated on the right, so a sample read later tells
// where it came from.
void QueueRamp(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        g_leftQueue.Append(static_cast<float>(i));
        g_rightQueue.Append(-static_cast<float>(i));
    }
}

TEST_F(SampleQueues, OutputCallbackShapesEachChannelInOrder) {
    mad_pcm stereo = MakePcm(2, 1152);
    EXPECT_EQ(OutputCallback(nullptr, nullptr, &stereo), MAD_FLOW_CONTINUE);
    ASSERT_EQ(g_leftQueue.Size(), 1152u);
    ASSERT_EQ(g_rightQueue.Size(), 1152u);
    for (unsigned i = 0; i < 1152; ++i) {
        ASSERT_EQ(g_leftQueue.At(i), Shaped(stereo.samples[0][i]));
        ASSERT_EQ(g_rightQueue.At(i), Shaped(stereo.samples[1][i]));
    }
}

TEST_F(SampleQueues, OneChannelFramePlaysTheSameSamplesOnTheRight) {
    mad_pcm mono = MakePcm(1, 576);
    OutputCallback(nullptr, nullptr, &mono);
    ASSERT_EQ(g_leftQueue.Size(), 576u);
    ASSERT_EQ(g_rightQueue.Size(), 576u);
    for (unsigned i = 0; i < 576; ++i) {
        ASSERT_EQ(g_leftQueue.At(i), Shaped(mono.samples[0][i]));
        // The second channel of the mono frame holds other values, so reading it instead of the
        // first would fail here.
        ASSERT_EQ(g_rightQueue.At(i), g_leftQueue.At(i));
    }
}

TEST_F(SampleQueues, EmptyFrameAddsNothingAndGivesNoStorage) {
    mad_pcm empty = MakePcm(2, 0);
    EXPECT_EQ(OutputCallback(nullptr, nullptr, &empty), MAD_FLOW_CONTINUE);
    EXPECT_FALSE(g_leftQueue.HasStorage());
    EXPECT_EQ(g_rightQueue.Size(), 0u);
}

TEST_F(SampleQueues, TakeChunkCopiesTheFrontsAndKeepsTheLastSample) {
    struct Case {
        size_t queued;
        size_t leftAfter;
    };
    // With 735 frames to a chunk, 2000 queued leave 1265 and 736 leave 1. Exactly 735 would leave
    // none, but the last sample is kept, so 1 remains.
    const Case cases[] = {{736, 1}, {735, 1}, {2000, 1265}, {1, 1}, {10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        // The sample kept by the previous case would otherwise sit in front of the new ramp.
        testing::ResetEverything();
        g_chunkFrames = 735;
        QueueRamp(c.queued);
        TakeChunk();
        EXPECT_EQ(g_leftQueue.Size(), c.leftAfter);
        EXPECT_EQ(g_rightQueue.Size(), c.leftAfter);
        // Entries come from the front in order until only the last queued sample is left; that
        // sample fills the rest of the chunk and stays queued.
        for (size_t i = 0; i < 735; ++i) {
            float expected = static_cast<float>(std::min(i, c.queued - 1));
            ASSERT_EQ(g_chunkLeft[i], expected) << i;
            ASSERT_EQ(g_chunkRight[i], -expected) << i;
        }
        float nextFront = static_cast<float>(std::min<size_t>(735, c.queued - 1));
        EXPECT_EQ(g_leftQueue.At(0), nextFront);
    }
}

TEST_F(SampleQueues, QueueStaysInOrderAcrossManyTakesAndAppends) {
    // Interleaving appends and removals exercises the reclaiming of the dead front, through
    // both ways of appending.
    SampleQueue queue;
    // The count reaches 200 x 1152 = 230400, below the 2^24 up to which a float holds each whole
    // number exactly.
    float next = 0, expected = 0;
    for (int round = 0; round < 200; ++round) {
        if (round % 2 == 0) {
            for (int i = 0; i < 1152; ++i)
                queue.Append(next++);
        } else {
            float* space = queue.AppendSpace(1152);
            for (int i = 0; i < 1152; ++i)
                space[i] = next++;
        }
        // The strict comparison leaves at least one sample, which the final At(0) needs. After 313
        // removals 345 samples remain and the front is 230055.
        while (queue.Size() > 735) {
            for (int i = 0; i < 735; ++i)
                ASSERT_EQ(queue.At(static_cast<size_t>(i)), expected + i);
            queue.RemoveFront(735);
            expected += 735;
        }
    }
    EXPECT_LE(queue.Size(), 735u);
    EXPECT_EQ(queue.At(0), expected);
}

}  // namespace
}  // namespace talvero
