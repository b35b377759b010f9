// The SDL sound output under the real engine's ring-buffer writer, heard through SDL's disk
// driver: every frame the engine wrote must leave the callback exactly once, in order, scaled by
// the volume, at each sample rate; Stop and Start keep the heard position; closing holds
// nothing; a missing driver or device fails the open with one line on standard error.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "engine/sample_queues.h"
#include "platform/sdl/sdl_sound.h"
#include "tests/support/temp_files.h"
#include "tests/support/wait_for.h"
#include "tests/unit/sdl_sound/disk_output.h"

namespace talvero {
namespace {

using testing::Frame;
using namespace std::chrono_literals;

// A signal in which every left sample differs from its neighbours for 20000 frames, never quiet
// enough to round to silence at the volumes below, so a lost, repeated or reordered frame shows.
Frame SignalFrame(size_t n) {
    return Frame{static_cast<int16_t>(100 + n % 20000),
                 static_cast<int16_t>(-(100 + static_cast<int>((n * 7) % 20000)))};
}

// A 16-bit sample scaled by a volume in hundredths of a decibel: the amplitude factor
// 10^(dB / 20), the product rounded to the nearest integer, halves away from zero.
int16_t AtVolume(int16_t sample, int32_t volume) {
    double decibels = volume / 100.0;
    return static_cast<int16_t>(std::round(sample * std::pow(10.0, decibels / 20.0)));
}

class SdlSound : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "disk", 1); }
    static void TearDownTestSuite() { sdl::ShutDownSound(); }

    void SetUp() override {
        ResetEngine();
        testing::WriteSoundTo(output_);
    }
    void TearDown() override {
        CloseSoundDevice();
        ResetEngine();
    }
    static void ResetEngine() {
        ResetPlayerState();
        ResetSampleQueues();
        ResetRingBuffer();
    }

    void Open(int32_t rate, int32_t volume) {
        g_sampleRate = rate;
        ASSERT_EQ(OpenSoundDevice(nullptr), 1);
        SetBufferVolume(volume);
        g_writeChunk = 1;  // as the decode loop leaves it after the open
    }
    // Queues frames of the signal as the decoder would, one MPEG frame's worth at a time, and
    // lets the engine's writer feed the ring after each.
    void Feed(size_t frames) {
        for (size_t done = 0; done < frames;) {
            size_t count = std::min<size_t>(1152, frames - done);
            for (size_t i = 0; i < count; ++i) {
                // The half step keeps the float's truncation to 16 bits on the intended value.
                Frame frame = SignalFrame(queued_ + i);
                g_leftQueue.Append((frame.left + 0.5f) / 32767.0f);
                g_rightQueue.Append((frame.right - 0.5f) / 32767.0f);
            }
            queued_ += count;
            done += count;
            FeedRingBuffer();
        }
    }

    testing::TempFolder folder_;
    std::string output_ = folder_.Path() + "/heard.raw";
    size_t queued_ = 0;
};

TEST_F(SdlSound, EveryWrittenFrameLeavesTheCallbackOnceAtItsVolume) {
    struct Case {
        int32_t rate, volume;
    };
    // 0.3 s of signal goes more than twice around the ring of 8/60 s.
    const Case cases[] = {{44100, 0}, {48000, -1000}, {22050, -2345}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, volume " << c.volume);
        ResetEngine();
        queued_ = 0;
        const size_t frames = static_cast<size_t>(c.rate) * 3 / 10;
        Open(c.rate, c.volume);
        Feed(frames);
        EXPECT_EQ(PlayOutRingBuffer(), 1);
        StopBuffer();
        CloseSoundDevice();

        std::vector<Frame> expected;
        for (size_t n = 0; n < frames; ++n) {
            Frame frame = SignalFrame(n);
            expected.push_back({AtVolume(frame.left, c.volume), AtVolume(frame.right, c.volume)});
        }
        int gaps = -1;
        std::vector<Frame> heard = testing::SoundingFrames(testing::ReadFrames(output_), &gaps);
        EXPECT_EQ(testing::Difference(heard, expected), "");
        EXPECT_EQ(gaps, 0);
    }
}

// Straight through the seam: a ring of numbered frames, played, stopped, played again. Each run
// lasts until the heard chunk has moved on far enough, however slowly the machine runs it.
TEST_F(SdlSound, StopHoldsTheCursorAndStartGoesOnFromIt) {
    constexpr uint32_t kRate = 44100;
    constexpr uint32_t kChunkFrames = 735;
    constexpr uint32_t kChunkCount = 8;
    constexpr uint32_t kRingFrames = kChunkFrames * kChunkCount;  // 8/60 s
    ASSERT_EQ(sdl::OpenSoundOutput(nullptr, kRate, kChunkFrames, kChunkCount), 1);
    std::vector<Frame> chunk(kChunkFrames);
    for (uint32_t slot = 0; slot < kChunkCount; ++slot) {
        for (uint32_t n = 0; n < kChunkFrames; ++n)
            chunk[n] = SignalFrame(slot * kChunkFrames + n);
        ASSERT_EQ(sdl::WriteSoundChunk(slot, reinterpret_cast<const int16_t*>(chunk.data())), 1);
    }
    // Plays until the heard chunk has moved on by at least `chunks`, within a generous limit;
    // the chunks it moved on by.
    auto playFor = [](uint32_t chunks) {
        uint32_t last = 0, moved = 0;
        EXPECT_EQ(sdl::GetHeardChunk(&last), 1);
        EXPECT_EQ(sdl::StartSoundOutput(), 1);
        bool heard = testing::WaitFor(
            [&] {
                uint32_t now = last;
                sdl::GetHeardChunk(&now);
                moved += (now + kChunkCount - last) % kChunkCount;
                last = now;
                return moved >= chunks;
            },
            10s);
        EXPECT_EQ(sdl::StopSoundOutput(), 1);
        EXPECT_TRUE(heard) << "the heard chunk moved on by " << moved << " of " << chunks;
        return moved;
    };

    playFor(3);
    uint32_t stoppedAt = 0, afterPause = 0, end = 0;
    sdl::GetHeardChunk(&stoppedAt);
    std::this_thread::sleep_for(50ms);
    sdl::GetHeardChunk(&afterPause);
    EXPECT_EQ(afterPause, stoppedAt);
    // More than the rest of the lap: the two runs together go around the ring.
    playFor(kChunkCount + 1);
    sdl::GetHeardChunk(&end);
    sdl::CloseSoundOutput();

    // Two runs of sound with the pause between; together they go on around the ring from frame
    // 0, the second starting where the first stopped, and end in the chunk heard last.
    int gaps = -1;
    std::vector<Frame> heard = testing::SoundingFrames(testing::ReadFrames(output_), &gaps);
    EXPECT_EQ(gaps, 1);
    std::vector<Frame> expected;
    for (size_t n = 0; n < heard.size(); ++n)
        expected.push_back(SignalFrame(n % kRingFrames));
    EXPECT_EQ(testing::Difference(heard, expected), "");
    EXPECT_GT(heard.size(), kRingFrames);  // it went around
    EXPECT_EQ(heard.size() % kRingFrames / kChunkFrames, end);
}

// An open device writes to the file all the time, silence while stopped; a closed one no more.
TEST_F(SdlSound, CloseWhilePlayingReleasesTheDevice) {
    auto fileGrows = [this] {
        uintmax_t before = testing::FileBytes(output_);
        std::this_thread::sleep_for(60ms);
        return testing::FileBytes(output_) > before;
    };
    Open(44100, 0);
    Feed(44100 / 5);
    StopBuffer();
    EXPECT_TRUE(fileGrows());
    StartBuffer();
    CloseSoundDevice();
    EXPECT_EQ(g_deviceOpen, 0);
    uint32_t slot = 0;
    EXPECT_EQ(sdl::GetHeardChunk(&slot), 0) << "nothing is held";
    EXPECT_FALSE(fileGrows());

    // The next file opens a device again, at its own rate.
    testing::WriteSoundTo(folder_.Path() + "/next.raw");
    Open(48000, 0);
    EXPECT_EQ(g_deviceOpen, 1);
}

// SDL would otherwise catch them for an event queue that nothing reads, and `kill` or Ctrl+C
// would no longer end the program.
TEST_F(SdlSound, OpeningSoundLeavesInterruptAndTerminateToTheProgram) {
    sdl::ShutDownSound();
    Open(44100, 0);
    for (int signalNumber : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        sigaction(signalNumber, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << strsignal(signalNumber);
    }
}

TEST_F(SdlSound, WithoutDriverOrDeviceTheOpenFailsWithOneLine) {
    struct Case {
        const char* name;
        const char* driver;
        std::string variable, value;
    };
    const Case cases[] = {
        {"no sound server", "pulseaudio", "PULSE_SERVER", "unix:" + folder_.Path() + "/none"},
        {"device cannot open", "disk", "SDL_DISKAUDIOFILE", folder_.Path() + "/none/heard.raw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdl::ShutDownSound();
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv(c.variable.c_str(), c.value.c_str(), 1);
        ::testing::internal::CaptureStderr();
        g_sampleRate = 44100;
        // The decode loop tries again on every pass; nothing stays held after a failure.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_EQ(OpenSoundDevice(nullptr), 0);
            EXPECT_EQ(g_deviceOpen, 0);
            uint32_t slot = 0;
            EXPECT_EQ(sdl::GetHeardChunk(&slot), 0) << "nothing is held";
        }
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_EQ(printed.rfind("talvero: no sound output: ", 0), 0u) << printed;
        unsetenv(c.variable.c_str());
    }
    sdl::ShutDownSound();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    testing::WriteSoundTo(output_);
}

}  // namespace
}  // namespace talvero
