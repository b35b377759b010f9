/*
 * Checks the way from float samples to the 16-bit words in the ring. One test sends a chunk
 * through WriteChunk and reads the simulated ring back. The other two call the conversion steps
 * directly: ScaleChunk against truncation computed in double, and the packed conversion against
 * the plain one. The random inputs use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/pcm_conversion.h"
#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "platform/sim/sim_directsound.h"
#include "tests/support/fresh_state.h"

namespace talvero {
namespace {

class ChunkWriting : public testing::FreshState {};

TEST_F(ChunkWriting, ScalesTruncatesAndInterleavesIntoTheChunkSlot) {
    // Set before the opening, because the chunk length follows from the rate: 44100 gives 735
    // frames.
    g_sampleRate = 44100;
    ASSERT_EQ(OpenSoundDevice(nullptr), 1);
    const float left[] = {1.0f, -1.0f, 0.99999f, -0.5f, 0.0f};
    const int16_t expectedLeft[] = {32767, -32767, 32766, -16383, 0};
    // Fills the whole chunk with a known level, so that the last frame can be checked too: 0.25 *
    // 32767 = 8191.75 becomes 8191.
    std::fill_n(g_chunkLeft, g_chunkFrames, 0.25f);
    std::fill_n(g_chunkRight, g_chunkFrames, -0.25f);
    std::copy(std::begin(left), std::end(left), g_chunkLeft);
    g_chunkRight[0] = -1.0f;
    g_writeChunk = 3;
    ASSERT_EQ(WriteChunk(), 1);

    std::vector<uint8_t> ring = sim::RingContents();
    const size_t chunkBytes = 735 * 4;
    std::vector<int16_t> words(735 * 2);
    // Chunk 3 starts at byte 3 * 2940 = 8820. Left samples are the even words, so 0.99999 * 32767
    // = 32766.67 is expected as 32766 in word 4.
    memcpy(words.data(), ring.data() + 3 * chunkBytes, chunkBytes);
    for (size_t i = 0; i < std::size(expectedLeft); ++i)
        EXPECT_EQ(words[2 * i], expectedLeft[i]) << i;
    EXPECT_EQ(words[1], -32767);  // right samples in the odd words
    EXPECT_EQ(words[3], -8191);
    EXPECT_EQ(words[2 * 734], 8191);
    // The neighbouring chunks stay silent.
    for (size_t i = 2 * chunkBytes; i < 3 * chunkBytes; ++i)
        ASSERT_EQ(ring[i], 0) << i;
    for (size_t i = 4 * chunkBytes; i < 5 * chunkBytes; ++i)
        ASSERT_EQ(ring[i], 0) << i;
}

// The inputs reach 70000 either way, well past the 16-bit range, so both limits are exercised. Odd
// and even lengths are mixed because an odd chunk has a leading frame that is handled alone.
TEST(PcmConversion, PackedAndPlainConversionsAgree) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> wide(-70000, 70000);
    for (int frames : {735, 736, 1, 2, 3, 4, 5, 133, 800, 1152}) {
        SCOPED_TRACE(frames);
        std::vector<int32_t> left(frames), right(frames);
        for (int i = 0; i < frames; ++i) {
            left[i] = wide(random);
            right[i] = wide(random);
        }
        left[0] = -40000;  // the lone leading frame of an odd chunk stops at -32767
        std::vector<int16_t> packed(2 * frames), plain(2 * frames);
        ConvertChunkTo16Bit(left.data(), right.data(), frames, packed.data());
        ConvertChunkTo16BitPlain(left.data(), right.data(), frames, plain.data());
        ASSERT_EQ(packed, plain);
        EXPECT_EQ(plain[0], frames % 2 ? -32767 : -32768);
        // Starts at 1 because frame 0 has a lower limit that depends on the length. From there on
        // both channels clamp to the full range, so -40000 becomes -32768.
        for (int i = 1; i < frames; ++i) {
            ASSERT_EQ(plain[2 * i], std::clamp(left[i], -32768, 32767));
            ASSERT_EQ(plain[2 * i + 1], std::clamp(right[i], -32768, 32767));
        }
    }
}

TEST(PcmConversion, ScalingTruncatesTowardZeroAtEveryChunkLength) {
    // Products just short of a whole number, and halves, tell truncation from rounding.
    const float edges[] = {1.0f,
                           -1.0f,
                           0.0f,
                           -0.0f,
                           0.9999f / 32767,
                           -0.9999f / 32767,
                           1.5f / 32767,
                           -1.5f / 32767,
                           32766.999f / 32767,
                           -32766.999f / 32767};
    std::mt19937 random(54321);
    std::uniform_real_distribution<float> anyShaped(-1.0f, 1.0f);
    for (int frames : {1, 2, 3, 4, 5, 7, 8, 367, 735, 800, 1152}) {
        SCOPED_TRACE(frames);
        std::vector<float> shaped(frames);
        for (int i = 0; i < frames; ++i) {
            // The first half cycles through the edge values and the rest is random. All ten edges
            // fit once a chunk has 20 frames; a chunk of 8 takes the first four.
            shaped[i] = i < frames / 2 ? edges[i % std::size(edges)] : anyShaped(random);
        }
        // Filled with a value far outside the scaled range, so that an element ScaleChunk leaves
        // unwritten fails the comparison.
        std::vector<int32_t> scaled(frames, 0x12345678);
        ScaleChunk(shaped.data(), 32767.0, frames, scaled.data());
        for (int i = 0; i < frames; ++i) {
            // Multiplied in double, so that a product such as 32766.999 is not rounded up to 32767
            // before it is truncated.
            double product = static_cast<double>(shaped[i]) * 32767.0;
            ASSERT_EQ(scaled[i], static_cast<int32_t>(std::trunc(product)))
                << i << ": " << shaped[i];
        }
    }
}

}  // namespace
}  // namespace talvero
