// The libpulse output's own promises, heard at the test server's sink: every frame written is
// handed over once, in order, scaled by the level exactly as the SDL output scales it; Stop
// leaves nothing in the server; a server that goes away mid-play neither hangs nor crashes the
// player, which goes on at its own pace and plays again once a server answers; no server at
// open fails the open with one line on standard error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/pulse/pulse_sound.h"
#include "platform/sdl/sound_ring.h"
#include "tests/unit/sound_output/monitor_recording.h"
#include "tests/unit/sound_output/pulse_server.h"

namespace talvero {
namespace {

using Clock = std::chrono::steady_clock;
using testing::HeardFrame;

constexpr uint32_t kRate = 44100;
constexpr uint32_t kChunkFrames = kRate / 60;
constexpr uint32_t kChunkCount = 8;

// Frame i of the sound, the n-th chunk the writer writes: loud enough at every level below to
// stay audible, and different from its neighbours for 20000 frames, so a lost, repeated or
// reordered frame shows.
HeardFrame SignalFrame(size_t i) {
    auto left = static_cast<int16_t>(2000 + i % 20000);
    return HeardFrame{left, static_cast<int16_t>(-left)};
}

std::vector<int16_t> Chunk(size_t n) {
    std::vector<int16_t> frames;
    for (size_t i = 0; i < kChunkFrames; ++i) {
        HeardFrame frame = SignalFrame(n * kChunkFrames + i);
        frames.push_back(frame.left);
        frames.push_back(frame.right);
    }
    return frames;
}

// The frames that are not silent, in order.
std::vector<HeardFrame> Sounding(const std::vector<HeardFrame>& frames) {
    std::vector<HeardFrame> sounding;
    for (const HeardFrame& frame : frames) {
        if (frame.left != 0 || frame.right != 0) sounding.push_back(frame);
    }
    return sounding;
}

class PulseOutput : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server_.Start(kRate)); }
    void TearDown() override { pulse::CloseSoundOutput(); }
    static void TearDownTestSuite() { pulse::ShutDownSound(); }

    // Opens the output and starts it as the engine does: every slot but the heard one written.
    void OpenAndStart(int32_t level) {
        ASSERT_EQ(pulse::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount), 1);
        ASSERT_EQ(pulse::SetSoundLevel(level), 1);
        for (uint32_t slot = 1; slot < kChunkCount; ++slot)
            ASSERT_EQ(Write(slot), 1);
        ASSERT_EQ(pulse::StartSoundOutput(), 1);
    }

    // The writer's loop for `duration`: each slot the listener leaves gets the next chunk.
    // Returns the slots heard in a row, counted from the start.
    uint64_t PlayFor(std::chrono::milliseconds duration) {
        auto until = Clock::now() + duration;
        while (Clock::now() < until) {
            pulse::WaitForSoundProgress(50);
            uint32_t heard = 0;
            if (pulse::GetHeardChunk(&heard) == 0) continue;
            while (lastHeard_ != heard) {
                Write(lastHeard_);
                lastHeard_ = (lastHeard_ + 1) % kChunkCount;
                ++slotsHeard_;
            }
        }
        return slotsHeard_;
    }

    int32_t Write(uint32_t slot) {
        chunkInSlot_[slot] = written_;
        return pulse::WriteSoundChunk(slot, Chunk(written_++).data());
    }

    testing::PulseServer server_;
    size_t written_ = 0;
    size_t chunkInSlot_[kChunkCount] = {};
    uint32_t lastHeard_ = 0;
    uint64_t slotsHeard_ = 0;
};

// What the sink heard is the chunks written, in order, every frame once, each sample scaled by
// the level as the SDL output's ring scales it (the same 16-bit values for the same level).
TEST_F(PulseOutput, HandsOverEveryFrameOnceAtTheLevelsExactGain) {
    for (int32_t level : {0, -1, -1000, -4567}) {
        SCOPED_TRACE("level " + std::to_string(level));
        testing::MonitorRecording recording;
        ASSERT_TRUE(recording.Start(kRate));
        written_ = 0;
        lastHeard_ = 0;
        OpenAndStart(level);
        PlayFor(std::chrono::milliseconds(400));
        ASSERT_EQ(pulse::StopSoundOutput(), 1);
        pulse::CloseSoundOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        recording.Stop();

        std::vector<HeardFrame> heard = Sounding(recording.Frames());
        sdl::SoundRing reference(kChunkFrames * 4);
        reference.SetVolume(level);
        std::vector<HeardFrame> expected;
        for (size_t n = 0; n < written_; ++n) {
            std::vector<int16_t> chunk = Chunk(n);
            std::copy(chunk.begin(), chunk.end(), reinterpret_cast<int16_t*>(reference.Data()));
            std::vector<HeardFrame> scaled(kChunkFrames);
            reference.CopyOut(reinterpret_cast<uint8_t*>(scaled.data()), kChunkFrames * 4);
            expected.insert(expected.end(), scaled.begin(), scaled.end());
        }
        // Stopped mid-play: the sink heard a part of what was written, from its start.
        ASSERT_GE(heard.size(), size_t{kChunkFrames} * 12) << "too little was heard";
        ASSERT_LE(heard.size(), expected.size());
        size_t firstDifference = 0;
        while (firstDifference < heard.size() && heard[firstDifference] == expected[firstDifference])
            ++firstDifference;
        EXPECT_EQ(firstDifference, heard.size())
            << "frame " << firstDifference << " of " << heard.size() << " heard differs";
    }
}

// After Stop nothing more of the ring is heard: what the server held is dropped, not played
// out, and not kept for the next start either (the ring is silent when it starts again).
TEST_F(PulseOutput, StopLeavesNothingInTheServer) {
    testing::MonitorRecording recording;
    ASSERT_TRUE(recording.Start(kRate));
    OpenAndStart(0);
    PlayFor(std::chrono::milliseconds(300));
    uint32_t heardAtStop = 0;
    ASSERT_EQ(pulse::GetHeardChunk(&heardAtStop), 1);
    ASSERT_EQ(pulse::StopSoundOutput(), 1);
    const size_t chunkAtStop = chunkInSlot_[heardAtStop];
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(pulse::SilenceSoundRing(), 1);
    const auto restarted = Clock::now();
    ASSERT_EQ(pulse::StartSoundOutput(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recording.Stop();

    // The listener heard the chunks in order up to the one heard at Stop, and at most 20 ms
    // past it (the sink's own share of the buffer), never the stream's 50 ms.
    std::vector<HeardFrame> frames = recording.Frames();
    std::vector<HeardFrame> heard = Sounding(frames);
    ASSERT_FALSE(heard.empty());
    for (size_t i = 1; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i].left, SignalFrame(heard[i - 1].left - 2000 + 1).left)
            << "frame " << i << ": the sound is not the chunks in order";
    }
    size_t lastFrame = static_cast<size_t>(heard.back().left - 2000);
    size_t stopFrame = (chunkAtStop * kChunkFrames) % 20000;
    size_t beyond = (lastFrame + 20000 - stopFrame) % 20000;
    EXPECT_LE(beyond, kChunkFrames + kRate * 20 / 1000)
        << "heard " << beyond << " frames past the start of the chunk heard at Stop";
    // Started again on a silent ring: what the server held at Stop must not come back.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (recording.TimeOfFrame(i) < restarted) continue;
        ASSERT_EQ(frames[i], (HeardFrame{0, 0}))
            << "sound " << std::chrono::duration_cast<std::chrono::milliseconds>(
                                   recording.TimeOfFrame(i) - restarted)
                                   .count()
            << " ms after the start on a silent ring";
    }
}

// The engine's end of a file: nothing is written after the last slot, and the output is stopped
// once the listener is in it. What the server still holds of that slot is the file's end and
// must be heard, not dropped.
TEST_F(PulseOutput, StopInTheLastWrittenSlotPlaysItOut) {
    testing::MonitorRecording recording;
    ASSERT_TRUE(recording.Start(kRate));
    OpenAndStart(0);  // slots 1 to 7 hold chunks 0 to 6; nothing more is written
    const uint32_t lastSlot = kChunkCount - 1;
    uint32_t heard = 0;
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (heard != lastSlot && Clock::now() < giveUp) {
        pulse::WaitForSoundProgress(50);
        ASSERT_EQ(pulse::GetHeardChunk(&heard), 1);
    }
    ASSERT_EQ(heard, lastSlot) << "the listener never reached the last slot";
    ASSERT_EQ(pulse::StopSoundOutput(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    recording.Stop();

    std::vector<HeardFrame> sounding = Sounding(recording.Frames());
    ASSERT_FALSE(sounding.empty());
    const HeardFrame lastWritten = SignalFrame(size_t{chunkInSlot_[lastSlot] + 1} * kChunkFrames - 1);
    EXPECT_EQ(sounding.back(), lastWritten)
        << "the sound ended at frame " << sounding.back().left - 2000 << ", not at the last one written ("
        << lastWritten.left - 2000 << ")";
}

// The server killed mid-play: no call hangs, the heard slot goes on moving at the sound's pace,
// one line tells it; once a server answers again, the next open plays.
TEST_F(PulseOutput, GoesOnWhenTheServerGoesAwayAndPlaysAgainWithTheNext) {
    OpenAndStart(0);
    PlayFor(std::chrono::milliseconds(150));
    ::testing::internal::CaptureStderr();
    server_.Stop(/*abruptly=*/true);
    const uint64_t before = slotsHeard_;
    auto started = Clock::now();
    PlayFor(std::chrono::milliseconds(500));
    auto elapsed = Clock::now() - started;
    ASSERT_EQ(pulse::StopSoundOutput(), 1);
    pulse::CloseSoundOutput();
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500)) << "a call hung";
    // 500 ms are 30 chunks; at least half of them, however slow the machine.
    EXPECT_GE(slotsHeard_ - before, 15u) << "the heard slot stopped with the server";
    EXPECT_LE(slotsHeard_ - before, 40u) << "the heard slot ran ahead of the sound's pace";
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;

    ASSERT_TRUE(server_.Start(kRate));
    lastHeard_ = 0;
    slotsHeard_ = 0;
    OpenAndStart(0);
    EXPECT_GE(PlayFor(std::chrono::milliseconds(300)), 8u) << "no sound after the new server";
}

TEST_F(PulseOutput, FailsTheOpenWithOneLineWhenNoServerAnswers) {
    server_.Stop();
    pulse::ShutDownSound();  // the connection to the stopped server goes too
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pulse::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount), 0);
    EXPECT_EQ(pulse::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount), 0);
    EXPECT_FALSE(pulse::ServerAnswers());
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    uint32_t slot = 0;
    EXPECT_EQ(pulse::GetHeardChunk(&slot), 0);
    EXPECT_EQ(pulse::StartSoundOutput(), 0);
}

}  // namespace
}  // namespace talvero
