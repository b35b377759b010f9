// The real player thread loop on the simulated device in real time, while a second thread posts
// tens of thousands of play, stop and volume requests the way the dialog posts them. Between
// bursts of random requests, one pattern of requests is posted to an idle player and its outcome
// checked: the last request posted wins.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/play_requests.h"
#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread_runner.h"
#include "platform/sim/sim_sound_output.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"
#include "tests/support/wait_for.h"

namespace talvero {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::WaitFor;

constexpr int kRounds = 8;
constexpr int kRequestsPerBurst = 4000;
// Now and then the poster pauses, so that requests meet the player in every state: polling,
// loading, decoding, playing out.
constexpr int kPauseOneInRequests = 100;
constexpr int kLongestPauseInMs = 10;
// Far beyond the longest file plus a poll period: reaching it means the player is stuck.
constexpr auto kIdleLimit = 15s;
// More than a poll period: a request still pending would be taken within it.
constexpr auto kQuietPeriod = 250ms;
// Exits while requests keep arriving, each meeting the player at a random moment.
constexpr int kShutdownRounds = 24;
constexpr int kLongestRunBeforeExitInMs = 300;

// Interleaved samples heard since the test last cleared it. The device calls the sink on the
// player thread.
std::atomic<uint64_t> heardSamples{0};
void CountHeard(const int16_t*, size_t count, uint32_t, void*) {
    heardSamples += count;
}

struct Track {
    std::string path;
    uint32_t sampleRate;
    uint64_t samples;  // interleaved samples libmad decodes from the file
};

// Nothing requested and nothing playing, read in one load of the player's state: taking a request
// and starting to play it are one change of that word.
bool PlayerIdle() {
    return (g_playerState.load() & (kPlayRequested | kPlaying)) == 0;
}

bool WaitUntilIdle() {
    return WaitFor(PlayerIdle, kIdleLimit);
}

class PlayerThreadStress : public testing::FreshState {
  protected:
    void SetUp() override {
        FreshState::SetUp();
        for (const char* name : {"mono22.mp3", "cbr44_stereo.mp3", "vbr48_stereo.mp3"}) {
            std::vector<unsigned char> bytes = testing::ReadFixture(name);
            testing::ReferenceSound sound = testing::DecodeReference(bytes);
            tracks_.push_back(
                {folder_.Write(name, bytes), sound.firstSampleRate, sound.samples.size()});
        }
        // Long enough that a stop posted once it is heard always lands while it plays.
        std::vector<unsigned char> longBytes;
        for (int i = 0; i < 5; ++i) {
            std::vector<unsigned char> part = testing::ReadFixture("cbr44_stereo.mp3");
            longBytes.insert(longBytes.end(), part.begin(), part.end());
        }
        longTrack_ = {folder_.Write("long.mp3", longBytes), 44100,
                      testing::DecodeReference(longBytes).samples.size()};
        // Slow to load (megabytes of padding before the sound), so that requests arrive while
        // the player is still reading it.
        std::vector<unsigned char> padded(4 << 20, 0);
        std::vector<unsigned char> tail = testing::ReadFixture("mono22.mp3");
        padded.insert(padded.end(), tail.begin(), tail.end());
        burstPaths_ = {tracks_[0].path,
                       tracks_[1].path,
                       tracks_[2].path,
                       longTrack_.path,
                       folder_.Write("padded.mp3", padded),
                       folder_.Write("empty.mp3", {}),
                       folder_.Path() + "/missing.mp3"};

        sim::SetClockMode(sim::ClockMode::RealTime);
        sim::SetHeardSink(CountHeard, nullptr);
        player_.emplace(kPlayRequestPollInMs);
    }

    void TearDown() override {
        player_.reset();
        FreshState::TearDown();
    }

    static int32_t RandomVolume(std::mt19937& random) {
        return std::uniform_int_distribution<int32_t>(-10000, 0)(random);
    }
    static bool OneIn(std::mt19937& random, int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random) == 0;
    }
    const char* RandomBurstPath(std::mt19937& random) const {
        return burstPaths_[std::uniform_int_distribution<size_t>(0, burstPaths_.size() - 1)(random)]
            .c_str();
    }

    // One random pattern of the dialog's requests, now and then followed by a pause; returns how
    // many requests were posted.
    int PostRandomPattern(std::mt19937& random) const {
        int posted = 0;
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
            case 0:
                RequestPlay(RandomBurstPath(random));
                posted = 1;
                break;
            case 1:
                WithdrawPlay();
                posted = 1;
                break;
            case 2:
                g_player.RequestVolume(RandomVolume(random));
                posted = 1;
                break;
            // Stop before the thread polls.
            case 3:
                RequestPlay(RandomBurstPath(random));
                WithdrawPlay();
                posted = 2;
                break;
            // Volume right after stop.
            case 4:
                WithdrawPlay();
                g_player.RequestVolume(RandomVolume(random));
                posted = 2;
                break;
            // A second play replacing the first, maybe while that one still loads.
            case 5:
                RequestPlay(RandomBurstPath(random));
                RequestPlay(RandomBurstPath(random));
                posted = 2;
                break;
        }
        if (OneIn(random, kPauseOneInRequests)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                std::uniform_int_distribution<int>(0, kLongestPauseInMs)(random)));
        }
        return posted;
    }

    int PostBurst() {
        int posted = 0;
        while (posted < kRequestsPerBurst)
            posted += PostRandomPattern(random_);
        return posted;
    }

    // Nothing starts during a quiet period after the player went idle.
    void ExpectNothingMoreStarts(int devicesCreated) {
        std::this_thread::sleep_for(kQuietPeriod);
        EXPECT_TRUE(PlayerIdle());
        EXPECT_EQ(sim::Snapshot().outputsOpened, devicesCreated);
        EXPECT_FALSE(sim::Snapshot().playing);
    }

    // Play with a volume posted just before: that file is played whole, at that volume, and
    // no request is left.
    int CheckPlayWins() {
        const uint32_t lastRate = sim::HeardSampleRate();
        const Track* track = &tracks_[0];
        while (track->sampleRate == lastRate)
            track = &tracks_[OneIn(random_, 2) ? 1 : 2];
        const int devicesBefore = sim::Snapshot().outputsOpened;
        const int32_t volume = RandomVolume(random_);
        heardSamples = 0;
        g_player.RequestVolume(volume);
        RequestPlay(track->path.c_str());
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_EQ(sim::Snapshot().outputsOpened, devicesBefore + 1);
        EXPECT_EQ(sim::HeardSampleRate(), track->sampleRate) << track->path << " was played last";
        EXPECT_GE(heardSamples.load(), track->samples) << "it was heard whole";
        EXPECT_EQ(sim::Snapshot().volume, volume);
        EXPECT_EQ(g_controlRequest.load(), NoRequest);
        ExpectNothingMoreStarts(devicesBefore + 1);
        return 2;
    }

    // Stop while a file plays: it is cut short and nothing more plays.
    int CheckStopWins() {
        const int devicesBefore = sim::Snapshot().outputsOpened;
        heardSamples = 0;
        RequestPlay(longTrack_.path.c_str());
        EXPECT_TRUE(WaitFor([] { return heardSamples.load() > 0; }, kIdleLimit));
        WithdrawPlay();
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_LT(heardSamples.load(), longTrack_.samples) << "the stop cut the file short";
        ExpectNothingMoreStarts(devicesBefore + 1);
        return 2;
    }

    // Play withdrawn at once: whether or not the player took it in between, nothing is left
    // pending and at most that one file started.
    int CheckWithdrawnPlay() {
        const int devicesBefore = sim::Snapshot().outputsOpened;
        RequestPlay(tracks_[1].path.c_str());
        WithdrawPlay();
        EXPECT_TRUE(WaitUntilIdle());
        const int devicesAfter = sim::Snapshot().outputsOpened;
        EXPECT_LE(devicesAfter, devicesBefore + 1);
        ExpectNothingMoreStarts(devicesAfter);
        return 2;
    }

    // Stop, then a volume, while a file plays: the volume replaces the stop unless the decode
    // loop read the stop in between. Either the file plays to its end at the new volume, or it is
    // cut short and the next file plays at the new volume.
    int CheckVolumeAfterStop() {
        heardSamples = 0;
        RequestPlay(tracks_[1].path.c_str());
        EXPECT_TRUE(WaitFor([] { return heardSamples.load() > 0; }, kIdleLimit));
        const int32_t volume = RandomVolume(random_);
        WithdrawPlay();
        g_player.RequestVolume(volume);
        EXPECT_TRUE(WaitUntilIdle());
        if (heardSamples.load() >= tracks_[1].samples) {
            EXPECT_EQ(sim::Snapshot().volume, volume) << "played to its end at the new volume";
        } else {
            // The loop took the stop before the volume came: the volume waits, and the next
            // file's device opens with it.
            EXPECT_EQ(g_controlRequest.load(), VolumeRequest) << "cut short: the volume waits";
            RequestPlay(tracks_[0].path.c_str());
            EXPECT_TRUE(WaitUntilIdle());
            EXPECT_EQ(sim::Snapshot().volume, volume) << "the next file plays at the new volume";
        }
        ExpectNothingMoreStarts(sim::Snapshot().outputsOpened);
        return 3;
    }

    // The rounds take the checks in turn; returns the requests the round's check posted.
    int CheckOfRound(int round) {
        using Check = int (PlayerThreadStress::*)();
        constexpr Check kChecksInTurn[] = {&PlayerThreadStress::CheckStopWins,
                                           &PlayerThreadStress::CheckWithdrawnPlay,
                                           &PlayerThreadStress::CheckVolumeAfterStop,
                                           &PlayerThreadStress::CheckPlayWins};
        return (this->*kChecksInTurn[round % std::size(kChecksInTurn)])();
    }

    testing::TempFolder folder_;
    std::vector<Track> tracks_;
    Track longTrack_;
    std::vector<std::string> burstPaths_;
    std::mt19937 random_{20261217};
    std::optional<PlayerThreadRunner> player_;
};

TEST_F(PlayerThreadStress, RealThreadTakesTensOfThousandsOfRequestsAndTheLastOneWins) {
    const auto start = Clock::now();
    int posted = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        posted += PostBurst();
        ASSERT_TRUE(WaitUntilIdle()) << "the player is stuck after a burst";
        posted += CheckOfRound(round);
        if (HasFatalFailure()) return;
    }
    // The last round ended with a play that was taken and finished.
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_FALSE(sim::Snapshot().playing);

    const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << posted << " requests posted in " << seconds << " s, "
              << sim::Snapshot().outputsOpened << " files opened a sound device\n";
    RecordProperty("requestsPosted", posted);
}

// The exit while a second thread keeps posting requests, as a user could still click while the
// program ends: once the player is at rest, nothing is taken or started again, and the exit can
// close the sound device on its own thread (ThreadSanitizer sees any access that is not ordered
// before that).
TEST_F(PlayerThreadStress, RealThreadShutdownWhileRequestsArriveLeavesThePlayerAtRestForGood) {
    std::mt19937 exitTimes{7};
    int posted = 0;
    int exitsWhilePlaying = 0;
    for (int round = 0; round < kShutdownRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<bool> atRest{false};
        std::atomic<bool> stopPosting{false};
        std::atomic<int> acceptedAtRest{0};
        std::atomic<int> postedThisRound{0};
        std::thread poster([&, seed = static_cast<unsigned>(round)] {
            std::mt19937 random{seed};
            while (!stopPosting) {
                postedThisRound += PostRandomPattern(random);
                // Read before the request: a request refused only because it came late enough.
                bool late = atRest.load();
                if (RequestPlay(RandomBurstPath(random)) && late) acceptedAtRest++;
                postedThisRound++;
                // Paced like quick clicks, with a rest now and then in which a file plays.
                int pauseInMs = OneIn(random, 20) ? 150 : 3;
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    std::uniform_int_distribution<int>(0, pauseInMs)(random)));
            }
        });
        // Every other exit follows a take closely, so that it meets the player loading or
        // playing; the others come at any moment.
        if (round % 2 == 1) WaitFor([] { return g_decoding.load() == 1; }, kIdleLimit);
        const int longestWaitInMs = round % 2 == 1 ? 30 : kLongestRunBeforeExitInMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(
            std::uniform_int_distribution<int>(0, longestWaitInMs)(exitTimes)));

        exitsWhilePlaying += g_decoding.load();
        int saves = 0;
        const bool rested = player_->EndAfterSaving(
            [&saves] { saves++; },
            static_cast<uint32_t>(std::chrono::milliseconds(kIdleLimit).count()));
        EXPECT_TRUE(rested) << "the player did not come to rest";
        EXPECT_EQ(saves, 1);
        atRest = true;
        const int devicesAtRest = sim::Snapshot().outputsOpened;
        std::this_thread::sleep_for(kQuietPeriod);
        stopPosting = true;
        poster.join();
        posted += postedThisRound;

        EXPECT_EQ(acceptedAtRest.load(), 0);
        EXPECT_EQ(g_playRequest.load(), 0);
        EXPECT_EQ(g_decoding.load(), 0);
        EXPECT_EQ(sim::Snapshot().outputsOpened, devicesAtRest) << "a file started after rest";
        EXPECT_FALSE(sim::Snapshot().open) << "the device closed at exit stays closed";
        if (HasFailure()) return;

        // The next round is another run of the program.
        player_.reset();
        g_playerState = 0;
        player_.emplace(kPlayRequestPollInMs);
    }
    std::cout << posted << " requests posted around " << kShutdownRounds << " exits, "
              << exitsWhilePlaying << " of them while a file was taken or playing\n";
}

}  // namespace
}  // namespace talvero
