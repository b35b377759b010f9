// The real player thread loop on the simulated device in real time, while a second thread posts
// tens of thousands of play, stop and volume requests the way the dialog posts them. Between
// bursts of random requests, one pattern of requests is posted to an idle player and its outcome
// checked: the last request posted wins.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "platform/sim/sim_sound.h"
#include "platform/system_clock.h"
#include "tests/support/dialog_requests.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reference_decoder.h"
#include "tests/support/temp_files.h"

namespace talvero {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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

// The dialog's three ways of posting: these two, and the volume.
using testing::PostPlay;
using testing::PostStop;

void PostVolume(int32_t volumeInHundredthsDb) {
    g_player.RequestVolume(volumeInHundredthsDb);
}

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

bool WaitFor(const std::function<bool()>& condition, Clock::duration limit) {
    auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool PlayerIdle() {
    return g_playRequest.load() == 0 && g_decoding.load() == 0;
}

// Idle twice in a row: the player clears the request a moment before it raises g_decoding.
bool WaitUntilIdle() {
    return WaitFor(
        [] {
            if (!PlayerIdle()) return false;
            std::this_thread::sleep_for(5ms);
            return PlayerIdle();
        },
        kIdleLimit);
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
        player_ = std::thread([this] {
            while (!quit_) {
                PollPlayRequestOnce();
                platform::Sleep(100);
            }
        });
    }

    void TearDown() override {
        quit_ = true;
        if (player_.joinable()) player_.join();
        FreshState::TearDown();
    }

    int32_t RandomVolume() { return std::uniform_int_distribution<int32_t>(-10000, 0)(random_); }
    bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_) == 0; }
    const std::string& RandomBurstPath() {
        return burstPaths_[std::uniform_int_distribution<size_t>(0,
                                                                 burstPaths_.size() - 1)(random_)];
    }

    // Random requests in the dialog's patterns; returns how many were posted.
    int PostBurst() {
        int posted = 0;
        while (posted < kRequestsPerBurst) {
            switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
                case 0:
                    PostPlay(RandomBurstPath());
                    posted += 1;
                    break;
                case 1:
                    PostStop();
                    posted += 1;
                    break;
                case 2:
                    PostVolume(RandomVolume());
                    posted += 1;
                    break;
                // Stop before the thread polls.
                case 3:
                    PostPlay(RandomBurstPath());
                    PostStop();
                    posted += 2;
                    break;
                // Volume right after stop.
                case 4:
                    PostStop();
                    PostVolume(RandomVolume());
                    posted += 2;
                    break;
                // A second play replacing the first, maybe while that one still loads.
                case 5:
                    PostPlay(RandomBurstPath());
                    PostPlay(RandomBurstPath());
                    posted += 2;
                    break;
            }
            if (OneIn(kPauseOneInRequests)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    std::uniform_int_distribution<int>(0, kLongestPauseInMs)(random_)));
            }
        }
        return posted;
    }

    // Nothing starts during a quiet period after the player went idle.
    void ExpectNothingMoreStarts(int devicesCreated) {
        std::this_thread::sleep_for(kQuietPeriod);
        EXPECT_TRUE(PlayerIdle());
        EXPECT_EQ(sim::Snapshot().devicesCreated, devicesCreated);
        EXPECT_FALSE(sim::Snapshot().playing);
    }

    // Play with a volume posted just before: that file is played whole, at that volume, and
    // no request is left.
    int CheckPlayWins() {
        const uint32_t lastRate = sim::HeardSampleRate();
        const Track* track = &tracks_[0];
        while (track->sampleRate == lastRate)
            track = &tracks_[OneIn(2) ? 1 : 2];
        const int devicesBefore = sim::Snapshot().devicesCreated;
        const int32_t volume = RandomVolume();
        heardSamples = 0;
        PostVolume(volume);
        PostPlay(track->path);
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_EQ(sim::Snapshot().devicesCreated, devicesBefore + 1);
        EXPECT_EQ(sim::HeardSampleRate(), track->sampleRate) << track->path << " was played last";
        EXPECT_GE(heardSamples.load(), track->samples) << "it was heard whole";
        EXPECT_EQ(sim::Snapshot().volume, volume);
        EXPECT_EQ(g_controlRequest.load(), NoRequest);
        ExpectNothingMoreStarts(devicesBefore + 1);
        return 2;
    }

    // Stop while a file plays: it is cut short and nothing more plays.
    int CheckStopWins() {
        const int devicesBefore = sim::Snapshot().devicesCreated;
        heardSamples = 0;
        PostPlay(longTrack_.path);
        EXPECT_TRUE(WaitFor([] { return heardSamples.load() > 0; }, kIdleLimit));
        PostStop();
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_LT(heardSamples.load(), longTrack_.samples) << "the stop cut the file short";
        ExpectNothingMoreStarts(devicesBefore + 1);
        return 2;
    }

    // Play withdrawn at once: whether or not the player took it in between, nothing is left
    // pending and at most that one file started.
    int CheckWithdrawnPlay() {
        const int devicesBefore = sim::Snapshot().devicesCreated;
        PostPlay(tracks_[1].path);
        PostStop();
        EXPECT_TRUE(WaitUntilIdle());
        const int devicesAfter = sim::Snapshot().devicesCreated;
        EXPECT_LE(devicesAfter, devicesBefore + 1);
        ExpectNothingMoreStarts(devicesAfter);
        return 2;
    }

    // Stop, then a volume, while a file plays: the volume replaces the stop unless the decode
    // loop read the stop in between. Either the file is cut short, or it plays to its end at
    // the new volume.
    int CheckVolumeAfterStop() {
        heardSamples = 0;
        PostPlay(tracks_[1].path);
        EXPECT_TRUE(WaitFor([] { return heardSamples.load() > 0; }, kIdleLimit));
        const int32_t volume = RandomVolume();
        PostStop();
        PostVolume(volume);
        EXPECT_TRUE(WaitUntilIdle());
        EXPECT_EQ(g_requestedVolume.load(), volume);
        if (heardSamples.load() >= tracks_[1].samples) {
            EXPECT_EQ(sim::Snapshot().volume, volume) << "played to its end at the new volume";
        }
        ExpectNothingMoreStarts(sim::Snapshot().devicesCreated);
        return 3;
    }

    testing::TempFolder folder_;
    std::vector<Track> tracks_;
    Track longTrack_;
    std::vector<std::string> burstPaths_;
    std::mt19937 random_{20261217};
    std::atomic<bool> quit_{false};
    std::thread player_;
};

TEST_F(PlayerThreadStress, RealThreadTakesTensOfThousandsOfRequestsAndTheLastOneWins) {
    const auto start = Clock::now();
    int posted = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        posted += PostBurst();
        ASSERT_TRUE(WaitUntilIdle()) << "the player is stuck after a burst";
        switch (round % 4) {
            case 0:
                posted += CheckStopWins();
                break;
            case 1:
                posted += CheckWithdrawnPlay();
                break;
            case 2:
                posted += CheckVolumeAfterStop();
                break;
            case 3:
                posted += CheckPlayWins();
                break;
        }
        if (HasFatalFailure()) return;
    }
    // The last round ended with a play that was taken and finished.
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_decoding.load(), 0);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_FALSE(sim::Snapshot().playing);

    const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << posted << " requests posted in " << seconds << " s, "
              << sim::Snapshot().devicesCreated << " files opened a sound device\n";
    RecordProperty("requestsPosted", posted);
}

}  // namespace
}  // namespace talvero
