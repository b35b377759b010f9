// The player thread taking, withdrawing and replacing play requests, and the program's exit
// sequence around it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "engine/player_thread_runner.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_sound_output.h"
#include "platform/system_clock.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"
#include "tests/support/wait_for.h"

namespace talvero {
namespace {

using namespace std::chrono_literals;
using testing::ReadFixture;
using testing::WaitFor;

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
    EXPECT_EQ(sim::Snapshot().outputsOpened, 0);

    RequestPlay(mono_.c_str());
    RequestPlay(stereo48_.c_str());
    EXPECT_EQ(PollPlayRequestOnce(), 1);
    EXPECT_EQ(sim::HeardSampleRate(), 48000u) << "the second request replaced the first";
    EXPECT_EQ(sim::Snapshot().outputsOpened, 1);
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
    EXPECT_EQ(sim::Snapshot().outputsOpened, 0);
}

// What the user last asked for, as the desktop's controls show it: a stop counts at once, while
// the player thread is still inside the file it was told to leave.
TEST_F(PlayerThread, SoundIsAskedForFromTheRequestUntilAStop) {
    EXPECT_FALSE(IsSoundAskedFor());
    ASSERT_TRUE(RequestPlay(mono_.c_str()));
    EXPECT_TRUE(IsSoundAskedFor()) << "a request waits";
    ASSERT_TRUE(TakePlayRequest());  // as the player thread does
    EXPECT_TRUE(IsSoundAskedFor()) << "the file plays";
    WithdrawPlay();
    EXPECT_EQ(g_decoding.load(), 1) << "the player has not left the file yet";
    EXPECT_FALSE(IsSoundAskedFor()) << "the file was told to stop";
    ASSERT_TRUE(RequestReplay());
    EXPECT_TRUE(IsSoundAskedFor()) << "a new request after the stop";
    ASSERT_TRUE(TakePlayRequest());
    EXPECT_TRUE(IsSoundAskedFor()) << "the new file plays";
    EndPlaying();
    EXPECT_FALSE(IsSoundAskedFor()) << "the file ended";
    WithdrawPlay();
    ASSERT_TRUE(RequestPlay(mono_.c_str()));
    ASSERT_TRUE(TakePlayRequest());
    EXPECT_TRUE(IsSoundAskedFor()) << "a stop while idle does not outlive the next file";
    EndPlaying();
}

TEST_F(PlayerThread, MissingFileStillRaisesAndLowersDecoding) {
    RequestPlay((folder_.Path() + "/missing.mp3").c_str());
    g_statusShown = 1;
    EXPECT_EQ(PollPlayRequestOnce(), 1);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_statusShown.load(), 0) << "the status line is refreshed after the attempt";
}

// Each play ends with the ring writer's underrun count on the diagnostic output (a debugger's
// window, out of the user's sight); a file that does not open is no play.
TEST_F(PlayerThread, EveryPlayReportsItsRingUnderruns) {
    RequestPlay((folder_.Path() + "/missing.mp3").c_str());
    PollPlayRequestOnce();
    EXPECT_TRUE(sim::TakeDebugTexts().empty());

    RequestPlay(mono_.c_str());
    PollPlayRequestOnce();
    RequestPlay(stereo48_.c_str());
    PollPlayRequestOnce();
    const std::vector<std::string> expected(2, "TALVERO ring underruns: 0\n");
    EXPECT_EQ(sim::TakeDebugTexts(), expected);
}

// The idle player thread's wait lasts the poll period, unless a play request ends it: on the
// virtual clock a woken wait takes no time at all.
TEST_F(PlayerThread, PlayRequestEndsTheIdleWaitAtOnce) {
    const uint32_t start = sim::VirtualTimeMs();
    platform::SleepUntilWoken(kPlayRequestPollInMs);
    EXPECT_EQ(sim::VirtualTimeMs(), start + kPlayRequestPollInMs) << "no request: the whole wait";

    RequestPlay(mono_.c_str());
    platform::SleepUntilWoken(kPlayRequestPollInMs);
    EXPECT_EQ(sim::VirtualTimeMs(), start + kPlayRequestPollInMs) << "woken at once";
    platform::SleepUntilWoken(kPlayRequestPollInMs);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 2 * kPlayRequestPollInMs) << "one wake, one wait";

    WithdrawPlay();
    platform::SleepUntilWoken(kPlayRequestPollInMs);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 3 * kPlayRequestPollInMs)
        << "withdrawing a request is no reason to look";
    BringPlayerToRest(0);
    EXPECT_FALSE(RequestPlay(mono_.c_str()));
    platform::SleepUntilWoken(kPlayRequestPollInMs);
    EXPECT_EQ(sim::VirtualTimeMs(), start + 4 * kPlayRequestPollInMs) << "a refused request";
}

// The real loop, polling only every 5 s, takes a request at once; and a wake after its end flag
// is set ends it at once too.
TEST_F(PlayerThread, RealThreadTakesARequestWithoutWaitingForItsPoll) {
    sim::SetClockMode(sim::ClockMode::RealTime);
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> ending{false};
    std::thread player([&ending] { RunPlayerThread(ending, 5000); });
    std::this_thread::sleep_for(50ms);  // into its first wait
    const auto requestedAt = Clock::now();
    RequestPlay((folder_.Path() + "/missing.mp3").c_str());
    EXPECT_TRUE(WaitFor([] { return g_playRequest.load() == 0; }, 4s)) << "never taken";
    EXPECT_LT(Clock::now() - requestedAt, 1s);
    EXPECT_TRUE(WaitFor([] { return g_decoding.load() == 0; }, 4s));

    const auto endedAt = Clock::now();
    ending = true;
    platform::WakeSleeper();
    player.join();
    EXPECT_LT(Clock::now() - endedAt, 1s);
}

TEST_F(PlayerThread, RealThreadPlaysStopsAndPlaysAgain) {
    sim::SetClockMode(sim::ClockMode::RealTime);
    PlayerThreadRunner player(100);

    RequestPlay(stereo48_.c_str());
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 1; }, 5s));
    ASSERT_TRUE(WaitFor([] { return !sim::HeardSamples().empty(); }, 5s));
    g_player.RequestStop();
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 0; }, 5s));
    size_t whole = testing::DecodeReference(ReadFixture("vbr48_stereo.mp3")).samples.size();
    EXPECT_LT(sim::HeardSamples().size(), whole) << "the stop cut the file short";
    EXPECT_EQ(sim::Snapshot().finishes, 0) << "a stopped file is not played out";

    RequestPlay(mono_.c_str());
    ASSERT_TRUE(WaitFor([] { return sim::HeardSampleRate() == 22050; }, 5s));
    ASSERT_TRUE(WaitFor([] { return g_decoding.load() == 0 && g_playRequest.load() == 0; }, 5s));
    EXPECT_EQ(sim::Snapshot().outputsOpened, 2);
    EXPECT_EQ(sim::Snapshot().finishes, 1) << "the file that played to its end is played out";
    EXPECT_FALSE(sim::Snapshot().playing);
}

// The program ends in the one moment the hand-over leaves open: the player has taken a request
// and has not yet started on its file. The test takes the player thread's steps itself, so that
// the exit comes exactly there. The player must not be called at rest then, since it is about to
// open a sound device; once it is, nothing starts again, whatever is requested.
TEST_F(PlayerThread, NotAtRestBetweenTakingARequestAndPlayingIt) {
    RequestPlay(stereo48_.c_str());
    ASSERT_TRUE(TakePlayRequest());
    EXPECT_FALSE(BringPlayerToRest(300)) << "called at rest while it holds a request it took";

    char path[kPathBytes];
    CopyNowPlayingPath(path);
    g_player.PlayFile(g_ownerWindow, path);
    EndPlaying();
    const int devicesAtRest = sim::Snapshot().outputsOpened;
    EXPECT_EQ(devicesAtRest, 1);
    ASSERT_TRUE(BringPlayerToRest(0));
    EXPECT_FALSE(RequestPlay(mono_.c_str())) << "no request is accepted at rest";
    EXPECT_FALSE(TakePlayRequest());
    EXPECT_EQ(PollPlayRequestOnce(), 0);
    EXPECT_EQ(sim::Snapshot().outputsOpened, devicesAtRest) << "a file started after rest";
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_playRequest.load(), 0);
}

// Holds the player thread inside its file, as a sound driver that does not return would: the
// device's next volume call after the hold is made waits until the test lets it go (at most
// 30 s, so that a failed check cannot keep the thread for good).
struct PlayerHold {
    std::atomic<bool> inside{false};
    std::atomic<bool> released{false};

    PlayerHold() {
        sim::CallAfterNextSetVolume(
            [](void* context) {
                auto* hold = static_cast<PlayerHold*>(context);
                hold->inside = true;
                WaitFor([hold] { return hold->released.load(); }, 30s);
                hold->inside = false;
            },
            this);
    }
};

// The exit tests start from a real player thread held inside a file.
class PlayerThreadHeldAtExit : public PlayerThread {
  protected:
    void SetUp() override {
        PlayerThread::SetUp();
        sim::SetClockMode(sim::ClockMode::RealTime);
        // After the fresh state, which would forget the hold's volume hook.
        hold_.emplace();
        player_.emplace(10);
        RequestPlay(stereo48_.c_str());
        ASSERT_TRUE(WaitFor([&] { return hold_->inside.load(); }, 5s));
    }
    void TearDown() override {
        // The runner first: its end waits for a thread that the hold may still keep.
        if (hold_) hold_->released = true;
        player_.reset();
        hold_.reset();
        PlayerThread::TearDown();
    }
    std::optional<PlayerHold> hold_;
    std::optional<PlayerThreadRunner> player_;
};

// The exit sequence as both programs run it. The files are saved while the player is still held
// in its file (before any wait for it); then the player comes to rest, the thread ends and the
// device is closed.
TEST_F(PlayerThreadHeldAtExit, RealThreadExitSavesFirstThenRestsAndClosesTheDevice) {
    int saves = 0;
    bool savedWhileHeld = false;
    const bool atRest = player_->EndAfterSaving([&] {
        saves++;
        savedWhileHeld = hold_->inside.load() && g_decoding.load() == 1;
        hold_->released = true;
    });
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(savedWhileHeld) << "the files were saved only after the wait for the player";
    EXPECT_TRUE(atRest);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_FALSE(sim::Snapshot().open) << "the device is closed at the end";
    EXPECT_FALSE(RequestPlay(mono_.c_str()));
}

// A player held for good (a read from a mount that stopped answering): the exit saves, waits no
// longer than its limit and says so, leaving the thread alone, so that the program can end the
// process at once.
TEST_F(PlayerThreadHeldAtExit, RealThreadExitSavesAndGivesUpOnAPlayerThatDoesNotComeToRest) {
    int saves = 0;
    const bool atRest = player_->EndAfterSaving([&] { saves++; }, 300);
    const bool stillHeld = hold_->inside.load();
    hold_->released = true;
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(atRest);
    EXPECT_TRUE(stillHeld) << "the exit waited until the player was let go";
    EXPECT_FALSE(RequestPlay(mono_.c_str())) << "no request is accepted once the exit began";
    // The runner's end waits for the thread, which is free again: it leaves its file and its
    // loop without taking anything more.
}

}  // namespace
}  // namespace talvero
