/*
 * Drives the ring-buffer writer against a simulated sound device whose cursor, failures and clock
 * the tests control. A typical test opens the device, places the cursor, queues a counting ramp,
 * runs FeedRingBuffer and then looks at the write index, the samples left in the queues and the
 * ring or the heard sound. The ring has eight chunks, and a pass writes a chunk only while more
 * than one chunk's worth is queued, which is why many tests queue one sample extra. All of this
 * works on process-wide variables, so loops over several cases reset everything before each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/ring_underruns.h"
#include "engine/sample_queues.h"
#include "platform/directsound/sound_output_directsound.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_directsound.h"
#include "tests/support/fresh_state.h"

namespace talvero {
namespace {

using sim::SoundOperation;

// Keeps the ramp position across calls, so that samples queued in several steps still form one
// sequence and a lost or repeated sample shows up as a wrong number.
class RingBuffer : public testing::FreshState {
  protected:
    // The rate must be set before the opening, which derives the chunk length from it. Writing
    // starts at chunk 1 because the cursor starts in chunk 0, so one chunk of silence is heard
    // first. A failed ASSERT here leaves only this helper, not the test that called it.
    void Open(int32_t rate = 44100) {
        g_sampleRate = rate;
        ASSERT_EQ(OpenSoundDevice(reinterpret_cast<void*>(0x1234)), 1);
        g_writeChunk = 1;
    }
    // Left samples count up from 1 (as 16-bit values once converted), right ones count down;
    // the half step keeps the truncation of the float away from the integer below.
    static int16_t Ramp(size_t n) { return static_cast<int16_t>(n % 30000 + 1); }
    // Queues left and right together, so both queues stay equally long. The right channel is the
    // negated left one, which makes swapped channels visible.
    void QueueRamp(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            float value = (static_cast<float>(Ramp(rampQueued_ + i)) + 0.5f) / 32767.0f;
            g_leftQueue.Append(value);
            g_rightQueue.Append(-value);
        }
        rampQueued_ += count;
    }
    // A frame takes 4 bytes and a channel 2 of them. With 735 frames per chunk, chunk 2, frame
    // 734, channel 1 lies at byte (1470 + 734) * 4 + 2 = 8818.
    int16_t ChunkSampleInRing(int chunk, int frame, int channel) {
        std::vector<uint8_t> ring = sim::RingContents();
        int16_t value;
        memcpy(&value, ring.data() + (chunk * g_chunkFrames + frame) * 4 + channel * 2, 2);
        return value;
    }
    size_t rampQueued_ = 0;
};

TEST_F(RingBuffer, ChunkGeometryFollowsTheSampleRate) {
    struct Case {
        int32_t rate, chunkFrames;
        uint32_t ringBytes;
    };
    // A chunk is a sixtieth of a second, cut to whole frames, and the ring is eight chunks of
    // 4-byte frames: 11025 / 60 = 183.75 gives 183 frames and 183 * 32 = 5856 bytes.
    const Case cases[] = {{8000, 133, 4256},   {11025, 183, 5856},  {22050, 367, 11744},
                          {32000, 533, 17056}, {44100, 735, 23520}, {48000, 800, 25600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Needed for each rate, because opening a device that is already open changes nothing.
        testing::ResetEverything();
        Open(c.rate);
        EXPECT_EQ(g_chunkFrames, c.chunkFrames);
        sim::SoundDeviceSnapshot device = sim::Snapshot();
        EXPECT_EQ(device.ringBytes, c.ringBytes);
        EXPECT_EQ(device.ringFormat.samplesPerSec, uint32_t(c.rate));
        EXPECT_EQ(device.ringFormat.avgBytesPerSec, uint32_t(c.rate) * 4);
        EXPECT_EQ(device.ringFormat.channels, 2);
        EXPECT_EQ(device.ringFormat.bitsPerSample, 16);
        EXPECT_EQ(device.ringFormat.blockAlign, 4);
        EXPECT_EQ(device.primaryFormat.samplesPerSec, uint32_t(c.rate));
        EXPECT_EQ(device.ringFlags, 0x180C0u);
        EXPECT_EQ(device.cooperativeLevel, 2u);
        EXPECT_EQ(device.cooperativeWindow, reinterpret_cast<void*>(0x1234));
        EXPECT_FALSE(device.playing);
    }
}

TEST_F(RingBuffer, OpenedRingIsSilentAndAReopenChangesNothing) {
    Open();
    for (uint8_t byte : sim::RingContents())
        ASSERT_EQ(byte, 0);
    // Values that a real reopening would disturb: 48000 would give chunks of 800 frames. The 0
    // returned below means that nothing was opened, not that the device in use has failed.
    g_writeChunk = 5;
    g_sampleRate = 48000;
    EXPECT_EQ(OpenSoundDevice(nullptr), 0);
    EXPECT_EQ(g_chunkFrames, 735);
    EXPECT_EQ(g_writeChunk, 5);
    EXPECT_EQ(sim::Snapshot().devicesCreated, 1);
}

TEST_F(RingBuffer, FailedOpeningLeavesNothingHeld) {
    const SoundOperation failing[] = {SoundOperation::Create, SoundOperation::CooperativeLevel,
                                      SoundOperation::PrimaryBuffer, SoundOperation::SetFormat,
                                      SoundOperation::RingBuffer};
    // Makes each step of the opening fail in turn. Whatever the earlier steps created must be
    // released again, so no live object and no device pointer may remain.
    for (SoundOperation operation : failing) {
        SCOPED_TRACE(static_cast<int>(operation));
        testing::ResetEverything();
        // The failure is used up by the first attempt, so the second one below meets a working
        // device.
        sim::FailOnce(operation);
        EXPECT_EQ(OpenSoundDevice(nullptr), 0);
        EXPECT_EQ(g_deviceOpen, 0);
        EXPECT_EQ(sim::Snapshot().liveObjects, 0);
        EXPECT_EQ(directsound::g_soundDevice, nullptr);
        EXPECT_EQ(directsound::g_primaryBuffer, nullptr);
        EXPECT_EQ(directsound::g_ringBuffer, nullptr);
        EXPECT_EQ(SetBufferVolume(-500), 1);  // no ring: nothing to set, still 1
        // The next attempt succeeds.
        EXPECT_EQ(OpenSoundDevice(nullptr), 1);
    }
}

TEST_F(RingBuffer, CloseReleasesEverythingAndClosedOperationsDoNothing) {
    EXPECT_EQ(FillSilence(), 0);
    CloseSoundDevice();  // nothing open: nothing happens
    EXPECT_EQ(sim::CallCount(SoundOperation::Stop), 0);
    Open();
    // Three chunks let the pass write and start the buffer, so the close has a playing ring to
    // stop. The single Stop call counted at the end shows that the earlier close, with nothing
    // open, did not reach the device.
    QueueRamp(3 * 735);
    FeedRingBuffer();
    ASSERT_EQ(g_bufferPlaying, 1);
    CloseSoundDevice();
    EXPECT_EQ(g_deviceOpen, 0);
    EXPECT_EQ(g_bufferPlaying, 0);
    EXPECT_EQ(sim::Snapshot().liveObjects, 0);
    EXPECT_EQ(sim::CallCount(SoundOperation::Stop), 1);
}

TEST_F(RingBuffer, StartAndStopAreIdempotent) {
    Open();
    // Stopping a buffer that does not play succeeds without a call to the device.
    EXPECT_EQ(StopBuffer(), 1);
    EXPECT_EQ(sim::CallCount(SoundOperation::Stop), 0);
    // A failed Play leaves g_bufferPlaying at 0, so the next start tries again. The third start
    // finds the flag set and makes no call, hence two Play calls in all.
    sim::FailOnce(SoundOperation::Play);
    EXPECT_EQ(StartBuffer(), 0);
    EXPECT_EQ(g_bufferPlaying, 0);
    EXPECT_EQ(StartBuffer(), 1);
    EXPECT_EQ(StartBuffer(), 1);
    EXPECT_EQ(sim::CallCount(SoundOperation::Play), 2);
    // A failed Stop keeps the flag at 1 in the same way, so that the buffer can still be stopped
    // later.
    sim::FailOnce(SoundOperation::Stop);
    EXPECT_EQ(StopBuffer(), 0);
    EXPECT_EQ(g_bufferPlaying, 1);
    EXPECT_EQ(StopBuffer(), 1);
    EXPECT_FALSE(sim::Snapshot().playing);
}

TEST_F(RingBuffer, PlayChunkComesFromTheCursor) {
    Open();
    // Both sides of a chunk border and the last byte of the ring: 2939 / 2940 is 0, 2940 / 2940 is
    // 1 and 23519 / 2940 is 7.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0}, {2939, 0}, {2940, 1}, {23519, 7}};
    for (auto [cursor, chunk] : cases) {
        sim::SetPlayCursor(cursor);
        EXPECT_EQ(GetPlayChunk(), chunk) << cursor;
    }
    // The last successful read above gave chunk 7, which is the answer expected while the position
    // cannot be read, although the cursor is by now in chunk 3.
    sim::FailOnce(SoundOperation::GetCurrentPosition);
    sim::SetPlayCursor(2940 * 3);
    EXPECT_EQ(GetPlayChunk(), 7u) << "an unreadable position gives the last chunk read";
    EXPECT_EQ(GetPlayChunk(), 3u);
}

TEST_F(RingBuffer, OnePassWritesUpToTheCursorWithoutSleeping) {
    Open();
    // With the cursor inside chunk 3, chunks 1 and 2 are free to write without waiting.
    sim::SetPlayCursor(3 * 2940 + 100);
    // Two chunks and one sample: the pass writes 1470 frames and leaves one queued. The last frame
    // written, at index 1469 of the ramp, has the value 1470.
    QueueRamp(2 * 735 + 1);
    FeedRingBuffer();
    EXPECT_EQ(sim::SleepCallCount(), 0);
    EXPECT_EQ(g_writeChunk, 3);
    EXPECT_EQ(g_playChunk, 3);
    EXPECT_EQ(g_leftQueue.Size(), 1u);
    EXPECT_EQ(g_rightQueue.Size(), 1u);
    EXPECT_EQ(ChunkSampleInRing(1, 0, 0), 1);
    EXPECT_EQ(ChunkSampleInRing(2, 734, 0), 1470);
    EXPECT_EQ(ChunkSampleInRing(2, 734, 1), -1470);
    EXPECT_EQ(ChunkSampleInRing(3, 0, 0), 0);
}

TEST_F(RingBuffer, WriterSleepsWhenItIsAheadOfTheCursorAndWraps) {
    Open();
    sim::FailAlways(SoundOperation::Play);  // holds the cursor in chunk 0
    g_writeChunk = 7;
    // One sample more than a chunk, so exactly one chunk is written and the write index wraps from
    // 7 to 0.
    QueueRamp(735 + 1);
    FeedRingBuffer();  // cursor in chunk 0: sleep once, then chunk 7; the wrap stops at 0
    EXPECT_EQ(sim::SleepCallCount(), 1);
    EXPECT_EQ(g_writeChunk, 0);
    EXPECT_EQ(ChunkSampleInRing(7, 0, 0), 1);
    EXPECT_EQ(g_leftQueue.Size(), 1u);

    sim::SetPlayCursor(3 * 2940);
    sim::StopFailing(SoundOperation::Play);
    g_writeChunk = 2;
    // Together with the sample left over from the first half these make 736, again enough for one
    // chunk.
    QueueRamp(735);
    FeedRingBuffer();
    EXPECT_EQ(sim::SleepCallCount(), 1) << "chunk 2 is behind the cursor in chunk 3: no sleep";
    EXPECT_EQ(g_writeChunk, 3);
}

TEST_F(RingBuffer, OneChunkQueuedReturnsWithoutLookingAtTheCursor) {
    Open();
    // Exactly one chunk is not enough for a pass to write, so it ends before it reads the
    // position.
    QueueRamp(735);
    FeedRingBuffer();
    EXPECT_EQ(sim::CallCount(SoundOperation::GetCurrentPosition), 0);
    EXPECT_EQ(g_leftQueue.Size(), 735u);
}

TEST_F(RingBuffer, LostBufferIsRestoredOnceOrTheChunkKeepsItsOldContents) {
    Open();
    // A cursor in chunk 5 leaves chunks 1 and 2 free, so neither pass has to wait.
    sim::SetPlayCursor(5 * 2940);
    QueueRamp(735 + 1);
    sim::FailOnce(SoundOperation::Lock, directsound::kSoundBufferLost);
    FeedRingBuffer();
    EXPECT_EQ(ChunkSampleInRing(1, 0, 0), 1) << "written after Restore and a second Lock";
    EXPECT_EQ(sim::CallCount(SoundOperation::Lock), 3);  // open's silence, lost, retried

    sim::FailAlways(SoundOperation::Lock, directsound::kSoundBufferLost);
    // With the one sample left over this makes 736, so one more chunk is taken from the queues
    // even though it cannot reach the ring.
    QueueRamp(735);
    FeedRingBuffer();
    EXPECT_EQ(g_writeChunk, 3) << "the write index moves on";
    EXPECT_EQ(g_leftQueue.Size(), 1u) << "and the samples are consumed";
    sim::StopFailing(SoundOperation::Lock);
    EXPECT_EQ(ChunkSampleInRing(2, 0, 0), 0) << "the chunk keeps its old contents";
}

TEST_F(RingBuffer, StalledCursorEndsTheWaitAfterHalfASecond) {
    Open();
    // Without a successful Play the simulated cursor stays in chunk 0, so the writer's wait can
    // end only through the stall limit.
    sim::FailAlways(SoundOperation::Play);
    QueueRamp(20 * 735);
    FeedRingBuffer();
    EXPECT_EQ(g_writeChunk, 0) << "chunks 1 to 7 written behind the unmoving cursor";
    EXPECT_GE(sim::VirtualTimeMs(), kCursorStallLimitMs);
    EXPECT_LE(sim::VirtualTimeMs(), kCursorStallLimitMs + 2);
    // Of the 20 chunks queued, 7 went into the ring and 13 are left. Virtual time may pass the
    // limit by no more than 2 ms.
    EXPECT_EQ(g_leftQueue.Size(), 13u * 735);
    const std::vector<std::string> told{
        "TALVERO cursor stood still 500 ms in chunk 0 (0 failed reads)\n"};
    EXPECT_EQ(sim::TakeDebugTexts(), told) << "one line for the stall, however often it was seen";
}

TEST_F(RingBuffer, EverySampleIsHeardOnceInOrderFromStartToEnd) {
    // Feeding as the decode loop does: a decoded frame's worth of samples, then a feeding pass,
    // then the play-out at the end; the cursor moves on the virtual clock.
    for (int32_t rate : {44100, 22050, 48000}) {
        SCOPED_TRACE(rate);
        testing::ResetEverything();
        // ResetEverything does not reach this fixture member, and the first sample heard is
        // compared with Ramp(0).
        rampQueued_ = 0;
        Open(rate);
        // 34977 samples: thirty full frames and a short one, so the end does not fall on a frame
        // border. The ramp starts over after 30000.
        const size_t total = 30 * 1152 + 417;
        for (size_t queued = 0; queued < total; queued += 1152) {
            QueueRamp(std::min<size_t>(1152, total - queued));
            FeedRingBuffer();
        }
        EXPECT_EQ(PlayOutRingBuffer(), 1);
        StopBuffer();

        std::vector<int16_t> heard = sim::HeardSamples();
        // One chunk in 16-bit samples of both channels, 1470 at 44100. It is the silence of chunk
        // 0, heard before the first written chunk, and serves below as the unit for the trailing
        // silence.
        const size_t lead = 2 * static_cast<size_t>(g_chunkFrames);
        ASSERT_GE(heard.size(), lead + 2 * total);
        for (size_t i = 0; i < lead; ++i)
            ASSERT_EQ(heard[i], 0) << "leading silence " << i;
        for (size_t i = 0; i < total; ++i) {
            ASSERT_EQ(heard[lead + 2 * i], Ramp(i)) << "frame " << i;
            ASSERT_EQ(heard[lead + 2 * i + 1], -Ramp(i)) << "frame " << i;
        }
        for (size_t i = lead + 2 * total; i < heard.size(); ++i)
            ASSERT_EQ(heard[i], 0) << i;
        // The buffer stops once the cursor is in the last silent chunk after the sound: the
        // ones before it were heard in full, as the margin for what an output holds.
        const size_t trailing = heard.size() - lead - 2 * total;
        EXPECT_GE(trailing, (kSilentChunksAfterSound - 1) * lead);
        EXPECT_LE(trailing, kSilentChunksAfterSound * lead);
        EXPECT_EQ(g_ringUnderruns, 0u) << "the writer kept ahead of the cursor throughout";
    }
}

// A writer that is late (the decoder fell behind) and a cursor that moves on meanwhile: it is
// overtaken once the cursor enters a chunk the writer has not rewritten since it was heard,
// and exactly then the listener hears that chunk's old sound again.
TEST_F(RingBuffer, CursorEnteringAChunkNotYetRewrittenCountsAnUnderrun) {
    struct Case {
        uint32_t chunksMoved;  // from chunk 3, where the writer last saw the cursor
        uint32_t underruns;
        bool heardAgain;
    };
    // Counted from chunk 3, five chunks on is chunk 8, which is chunk 0 a lap later and already
    // rewritten. Six on is chunk 1, which still holds old sound, so the underruns begin there.
    const Case cases[] = {{1, 0, false}, {5, 0, false}, {6, 1, true}, {7, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunksMoved);
        testing::ResetEverything();
        rampQueued_ = 0;
        Open();
        // Seven chunks fill the ring from chunk 1 to chunk 7, and the extra sample lets the
        // seventh be written. It stays queued and makes 736 with the next 735, enough for chunk 0
        // alone.
        QueueRamp(7 * 735 + 1);
        FeedRingBuffer();  // chunks 1 to 7, then the cursor plays from chunk 0
        sim::AdvancePlayCursor(3 * 735);
        QueueRamp(735);
        FeedRingBuffer();  // one chunk only: chunk 0; chunks 1 and 2 keep what was heard
        ASSERT_EQ(g_writeChunk, 1);
        ASSERT_EQ(g_ringUnderruns, 0u);

        const uint32_t intoChunk = 100;
        sim::AdvancePlayCursor(c.chunksMoved * 735 + intoChunk);
        QueueRamp(735);
        FeedRingBuffer();
        EXPECT_EQ(g_ringUnderruns, c.underruns);

        // The frames just heard repeat those heard at the same place one lap earlier.
        std::vector<int16_t> heard = sim::HeardSamples();
        const size_t cursorFrame = (3 + c.chunksMoved) * 735 + intoChunk;
        const size_t lapFrames = 8 * 735;
        ASSERT_GE(heard.size(), 2 * cursorFrame);
        // Looks back only when a whole lap has been heard, which keeps i - lapFrames from going
        // below zero. Moving five chunks gives 8 * 735 + 100 = 5980, just enough; moving one gives
        // 3040, so no comparison is made.
        bool repeated = cursorFrame >= lapFrames + intoChunk;
        for (size_t i = cursorFrame - intoChunk; repeated && i < cursorFrame; ++i)
            repeated = heard[2 * i] == heard[2 * (i - lapFrames)];
        EXPECT_EQ(repeated, c.heardAgain);
    }
}

// PlayOutRingBuffer returns 1 after a complete play-out and 0 when a stop request cuts it short.
// The limit of 1 ms on the virtual clock shows that it does not wait for the sound in the ring to
// finish.
TEST_F(RingBuffer, PlayOutEndsAtOnceOnAStopRequest) {
    Open();
    QueueRamp(8 * 1152);
    FeedRingBuffer();
    g_controlRequest = StopRequest;
    uint32_t before = sim::VirtualTimeMs();
    EXPECT_EQ(PlayOutRingBuffer(), 0);
    EXPECT_LE(sim::VirtualTimeMs() - before, 1u);
}

}  // namespace
}  // namespace talvero
