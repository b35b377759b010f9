// The player thread taking, withdrawing and replacing play requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_sound.h"
#include "platform/system_clock.h"
#include "tests/support/dialog_requests.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"

namespace talvero {
namespace {

using testing::PostPlay;
using testing::PostStop;
using testing::ReadFixture;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class PlayerThread : public testing::FreshState {
  protected:
    void SetUp() override {
        FreshState::SetUp();
        mono_ = folder_.Write("mono.mp3", ReadFixture("mono22.mp3"));
        stereo48_ = folder_.Write("vbr.mp3", ReadFixture("vbr48_stereo.mp3"));
    }
    testing::TempFolder folder_;
    std::string mono_, stereo48_;
};

TEST_F(PlayerThread, PollTakesTheLatestRequestOrNone) {
    EXPECT_EQ(PollPlayRequestOnce(), 0);

    PostPlay(mono_);
    PostStop();
    EXPECT_EQ(PollPlayRequestOnce(), 0) << "a withdrawn request plays nothing";
    EXPECT_EQ(sim::Snapshot().devicesCreated, 0);

    PostPlay(mono_);
    PostPlay(stereo48_);
    EXPECT_EQ(PollPlayRequestOnce(), 1);
    EXPECT_EQ(sim::HeardSampleRate(), 48000u) << "the second request replaced the first";
    EXPECT_EQ(sim::Snapshot().devicesCreated, 1);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(PollPlayRequestOnce(), 0);
}

TEST_F(PlayerThread, MissingFileStillRaisesAndLowersDecoding) {
    PostPlay(folder_.Path() + "/missing.mp3");
    g_statusShown = 1;
    EXPECT_EQ(PollPlayRequestOnce(), 1);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_statusShown.load(), 0) << "the status line is refreshed after the attempt";
}

// Each play ends with the ring writer's underrun count on the diagnostic output (a debugger's
// window, out of the user's sight); a file that does not open is no play.
TEST_F(PlayerThread, EveryPlayReportsItsRingUnderruns) {
    PostPlay(folder_.Path() + "/missing.mp3");
    PollPlayRequestOnce();
    EXPECT_TRUE(sim::TakeDebugTexts().empty());

    PostPlay(mono_);
    PollPlayRequestOnce();
    PostPlay(stereo48_);
    PollPlayRequestOnce();
    const std::vector<std::string> expected(2, "TALVERO ring underruns: 0\n");
    EXPECT_EQ(sim::TakeDebugTexts(), expected);
}

TEST_F(PlayerThread, RealThreadPlaysStopsAndPlaysAgain) {
    sim::SetClockMode(sim::ClockMode::RealTime);
    std::atomic<bool> quit{false};
    std::thread player([&] {
        while (!quit) {
            PollPlayRequestOnce();
            platform::Sleep(100);
        }
    });

    PostPlay(stereo48_);
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 1; }, std::chrono::seconds(5)));
    ASSERT_TRUE(WaitFor([] { return !sim::HeardSamples().empty(); }, std::chrono::seconds(5)));
    g_player.RequestStop();
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 0; }, std::chrono::seconds(5)));
    size_t whole = testing::DecodeReference(ReadFixture("vbr48_stereo.mp3")).samples.size();
    EXPECT_LT(sim::HeardSamples().size(), whole) << "the stop cut the file short";

    PostPlay(mono_);
    ASSERT_TRUE(WaitFor([] { return sim::HeardSampleRate() == 22050; }, std::chrono::seconds(5)));
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 0 && g_playRequest.load() == 0; },
                        std::chrono::seconds(5)));
    EXPECT_EQ(sim::Snapshot().devicesCreated, 2);
    EXPECT_FALSE(sim::Snapshot().playing);

    quit = true;
    player.join();
}

}  // namespace
}  // namespace talvero
