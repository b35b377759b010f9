// The libpulse output's own promises, heard at the test server's sink: every frame written is
// handed over once, in order, at the level's gain; Stop leaves nothing in the server; Finish
// plays out what the server holds; the stream is named for the desktop; a server that goes away
// mid-play neither hangs nor crashes the player, which goes on at its own pace and plays again
// once a server answers; no server at open fails the open with one line on standard error.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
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

    // The writer's loop for `duration`: each slot the output has taken gets the next chunk.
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

// What the sink heard is the chunks written, in order, every frame once: exactly at full level,
// and each sample scaled by the level as the SDL output's ring scales it within the server's
// rounding at the others (the server scales as it mixes, in its own fixed point).
TEST_F(PulseOutput, HandsOverEveryFrameOnceAtTheLevelsGain) {
    struct LevelCase {
        int32_t level;
        int tolerance;  // in 16-bit steps
    };
    for (LevelCase c : {LevelCase{0, 0}, LevelCase{-1, 2}, LevelCase{-1000, 2},
                        LevelCase{-4567, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        testing::MonitorRecording recording;
        ASSERT_TRUE(recording.Start(kRate));
        written_ = 0;
        lastHeard_ = 0;
        OpenAndStart(c.level);
        PlayFor(std::chrono::milliseconds(400));
        ASSERT_EQ(pulse::StopSoundOutput(), 1);
        pulse::CloseSoundOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        recording.Stop();

        std::vector<HeardFrame> heard = Sounding(recording.Frames());
        sdl::SoundRing reference(kChunkFrames * 4);
        reference.SetVolume(c.level);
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
        auto near = [&c](int16_t a, int16_t b) { return std::abs(a - b) <= c.tolerance; };
        size_t firstDifference = 0;
        while (firstDifference < heard.size() &&
               near(heard[firstDifference].left, expected[firstDifference].left) &&
               near(heard[firstDifference].right, expected[firstDifference].right))
            ++firstDifference;
        EXPECT_EQ(firstDifference, heard.size())
            << "frame " << firstDifference << " of " << heard.size() << " heard differs";
    }
}

// After Stop nothing more of the ring is heard although the server held far more: what it held
// is dropped, not played out, and not kept for the next start either (the ring is silent when
// it starts again).
TEST_F(PulseOutput, StopLeavesNothingInTheServer) {
    testing::MonitorRecording recording;
    ASSERT_TRUE(recording.Start(kRate));
    OpenAndStart(0);
    PlayFor(std::chrono::milliseconds(700));
    const auto stopped = Clock::now();
    ASSERT_EQ(pulse::StopSoundOutput(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(pulse::SilenceSoundRing(), 1);
    const auto restarted = Clock::now();
    ASSERT_EQ(pulse::StartSoundOutput(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    recording.Stop();

    // The listener heard the chunks in order, and nothing of the server's half second after
    // Stop: at most the sink's own share and a thread held up on a busy machine.
    std::vector<HeardFrame> frames = recording.Frames();
    size_t lastSound = frames.size();
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] != HeardFrame{0, 0}) lastSound = i;
    }
    ASSERT_LT(lastSound, frames.size()) << "nothing was heard";
    std::vector<HeardFrame> heard = Sounding(frames);
    for (size_t i = 1; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i].left, SignalFrame(heard[i - 1].left - 2000 + 1).left)
            << "frame " << i << ": the sound is not the chunks in order";
    }
    ASSERT_LT(heard.size(), written_ * kChunkFrames) << "the whole of what was written was heard";
    auto afterStop = std::chrono::duration_cast<std::chrono::microseconds>(
        recording.TimeOnSinkClock(lastSound) - stopped);
    EXPECT_LE(afterStop, std::chrono::milliseconds(50))
        << "the last sound came " << afterStop.count() / 1000.0 << " ms after Stop";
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

// The engine's end of a file: nothing is written after the last slot, and once the slot being
// heard is that one, the output finishes. Everything the server still holds (up to its whole
// buffer) is heard to the last frame before Finish returns, and not much earlier. A request
// posted meanwhile (a wake) ends the wait at once without dropping anything: a later Finish goes
// on waiting for the same end.
TEST_F(PulseOutput, FinishPlaysOutEverythingWrittenBeforeItReturns) {
    for (bool wokenMidway : {false, true}) {
        SCOPED_TRACE(wokenMidway ? "woken midway" : "not woken");
        testing::MonitorRecording recording;
        ASSERT_TRUE(recording.Start(kRate));
        written_ = 0;
        lastHeard_ = 0;
        OpenAndStart(0);
        PlayFor(std::chrono::milliseconds(300));  // the server's buffer is full by now
        const uint32_t lastSlot = (lastHeard_ + kChunkCount - 1) % kChunkCount;
        uint32_t heard = lastHeard_;
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (heard != lastSlot && Clock::now() < giveUp) {
            pulse::WaitForSoundProgress(50);
            ASSERT_EQ(pulse::GetHeardChunk(&heard), 1);
        }
        ASSERT_EQ(heard, lastSlot) << "the output never took the last slot written";
        const auto finishing = Clock::now();
        auto wokenAt = Clock::time_point::max();
        if (wokenMidway) {
            std::thread waker([&wokenAt] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                wokenAt = Clock::now();
                pulse::WakeSoundWaiter();
            });
            EXPECT_EQ(pulse::FinishSoundOutput(), -1);
            waker.join();
        }
        const auto interrupted = Clock::now();
        EXPECT_EQ(pulse::FinishSoundOutput(), 1);
        const auto finished = Clock::now();
        ASSERT_EQ(pulse::StopSoundOutput(), 1);
        pulse::CloseSoundOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        recording.Stop();

        std::vector<HeardFrame> frames = recording.Frames();
        std::vector<HeardFrame> sounding = Sounding(frames);
        ASSERT_EQ(sounding.size(), written_ * kChunkFrames) << "not every frame written was heard";
        for (size_t i = 0; i < sounding.size(); ++i)
            ASSERT_EQ(sounding[i], SignalFrame(i)) << "frame " << i;
        size_t lastSound = frames.size();
        while (lastSound > 0 && frames[lastSound - 1] == HeardFrame{0, 0})
            --lastSound;
        const auto lastHeardAt = recording.TimeOnSinkClock(lastSound - 1);
        auto ms = [](Clock::duration d) {
            return std::chrono::duration_cast<std::chrono::microseconds>(d).count() / 1000.0;
        };
        EXPECT_GE(finished - finishing, std::chrono::milliseconds(200))
            << "Finish returned while the server still held the sound";
        // The sink's own block may lie between the server's answer and the last frame.
        EXPECT_LE(lastHeardAt, finished + std::chrono::milliseconds(20))
            << "the last frame was heard " << ms(lastHeardAt - finished)
            << " ms after Finish returned";
        if (wokenMidway) {
            EXPECT_LT(interrupted, lastHeardAt)
                << "the wake did not end the wait: it ended " << ms(interrupted - wokenAt)
                << " ms after the wake, " << ms(interrupted - lastHeardAt)
                << " ms after the last frame";
        }
    }
}

// The server killed while the output plays out what it held: Finish ends as soon as the server
// is gone, not at its limit, and says the end was not heard.
TEST_F(PulseOutput, FinishEndsWhenTheServerGoesAway) {
    OpenAndStart(0);
    PlayFor(std::chrono::milliseconds(300));
    ::testing::internal::CaptureStderr();
    auto killedAt = Clock::time_point::max();
    std::thread killer([this, &killedAt] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        killedAt = Clock::now();
        server_.Stop(/*abruptly=*/true);
    });
    EXPECT_EQ(pulse::FinishSoundOutput(), 0);
    const auto returned = Clock::now();
    killer.join();
    ::testing::internal::GetCapturedStderr();
    EXPECT_LE(returned, killedAt + std::chrono::milliseconds(300))
        << "Finish waited "
        << std::chrono::duration_cast<std::chrono::milliseconds>(returned - killedAt).count()
        << " ms after the server went";
    EXPECT_EQ(pulse::StopSoundOutput(), 1);
}

// What the desktop's sound settings list: the program, the file's name, music, the icon, and the
// player's level as the stream's volume.
TEST_F(PulseOutput, NamesTheStreamForTheDesktopAndSetsItsVolume) {
    pulse::NameSoundOutput("/music/some folder/song one.mp3");
    OpenAndStart(-1000);
    PlayFor(std::chrono::milliseconds(100));
    std::string command = "pactl --server='" + server_.Address() + "' list sink-inputs";
    std::string listing;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            listing.append(buffer, n);
        pclose(pipe);
    }
    for (const char* expected :
         {"media.name = \"song one.mp3\"", "media.role = \"music\"",
          "application.name = \"TALVERO Media Player\"",
          "application.icon_name = \"talvero\"", "-10.00 dB"}) {
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << " in\n" << listing;
    }
    pulse::NameSoundOutput("");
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
