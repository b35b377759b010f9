// The player thread taking, withdrawing and replacing play requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "platform/sim/sim_sound.h"
#include "platform/system_clock.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"

namespace talvero {
namespace {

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

    RequestPlay(mono_.c_str());
    WithdrawPlay();
    EXPECT_EQ(PollPlayRequestOnce(), 0) << "a withdrawn request plays nothing";
    EXPECT_EQ(sim::Snapshot().devicesCreated, 0);

    RequestPlay(mono_.c_str());
    RequestPlay(stereo48_.c_str());
    EXPECT_EQ(PollPlayRequestOnce(), 1);
    EXPECT_EQ(sim::HeardSampleRate(), 48000u) << "the second request replaced the first";
    EXPECT_EQ(sim::Snapshot().devicesCreated, 1);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(PollPlayRequestOnce(), 0);
}

TEST_F(PlayerThread, RestWithdrawsAPendingRequestAndRefusesEveryLaterOne) {
    RequestPlay(mono_.c_str());
    EXPECT_TRUE(BringPlayerToRest(0)) << "nothing was playing";
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_FALSE(RequestPlay(stereo48_.c_str()));
    EXPECT_FALSE(RequestReplay());
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(PollPlayRequestOnce(), 0);
    EXPECT_EQ(sim::Snapshot().devicesCreated, 0);
}

TEST_F(PlayerThread, MissingFileStillRaisesAndLowersDecoding) {
    RequestPlay((folder_.Path() + "/missing.mp3").c_str());
    g_statusShown = 1;
    EXPECT_EQ(PollPlayRequestOnce(), 1);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_statusShown.load(), 0) << "the status line is refreshed after the attempt";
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

    RequestPlay(stereo48_.c_str());
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 1; }, std::chrono::seconds(5)));
    ASSERT_TRUE(WaitFor([] { return !sim::HeardSamples().empty(); }, std::chrono::seconds(5)));
    g_player.RequestStop();
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 0; }, std::chrono::seconds(5)));
    size_t whole = testing::DecodeReference(ReadFixture("vbr48_stereo.mp3")).samples.size();
    EXPECT_LT(sim::HeardSamples().size(), whole) << "the stop cut the file short";

    RequestPlay(mono_.c_str());
    ASSERT_TRUE(WaitFor([] { return sim::HeardSampleRate() == 22050; }, std::chrono::seconds(5)));
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 0 && g_playRequest.load() == 0; },
                        std::chrono::seconds(5)));
    EXPECT_EQ(sim::Snapshot().devicesCreated, 2);
    EXPECT_FALSE(sim::Snapshot().playing);

    quit = true;
    player.join();
}

// The program ends in the one moment the hand-over leaves open: the player thread has taken a
// request and has not yet started on its file. It is held there by a hook while the exit asks
// for rest. It must not be called at rest then, since it is about to open a sound device; once
// it is, nothing starts again, whatever is requested.
TEST_F(PlayerThread, RealThreadIsNotAtRestBetweenTakingARequestAndPlayingIt) {
    using namespace std::chrono_literals;
    sim::SetClockMode(sim::ClockMode::RealTime);
    struct Gate {
        std::atomic<bool> taken{false};
        std::atomic<bool> released{false};
    } gate;
    CallAfterNextTake(
        [](void* context) {
            auto* held = static_cast<Gate*>(context);
            held->taken = true;
            while (!held->released)
                std::this_thread::sleep_for(1ms);
        },
        &gate);
    std::atomic<bool> quit{false};
    std::thread player([&] {
        while (!quit) {
            PollPlayRequestOnce();
            platform::Sleep(10);
        }
    });

    RequestPlay(stereo48_.c_str());
    ASSERT_TRUE(WaitFor([&] { return gate.taken.load(); }, 5s));
    // The player stays held for the whole call.
    EXPECT_FALSE(BringPlayerToRest(300)) << "called at rest while it holds a request it took";
    EXPECT_EQ(sim::Snapshot().devicesCreated, 0);

    gate.released = true;
    ASSERT_TRUE(BringPlayerToRest(5000));
    const int devicesAtRest = sim::Snapshot().devicesCreated;
    EXPECT_FALSE(RequestPlay(mono_.c_str())) << "no request is accepted at rest";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sim::Snapshot().devicesCreated, devicesAtRest) << "a file started after rest";
    EXPECT_FALSE(sim::Snapshot().playing);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_playRequest.load(), 0);

    quit = true;
    player.join();
}

}  // namespace
}  // namespace talvero
