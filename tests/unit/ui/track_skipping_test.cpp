// Next and Previous as the desktop's player controls ask for them, and the volume as a fraction.
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/sim/sim_dialog.h"
#include "playlist/playlist.h"
#include "tests/unit/ui/dialog_fixture.h"
#include "ui/main_dialog.h"
#include "ui/track_skipping.h"
#include "ui/volume_fraction.h"

namespace talvero::testing {
namespace {

enum class Skip { Next, Previous };

struct SkipCase {
    const char* label;
    Skip skip;
    bool randomBox;
    uint32_t from;  // g_currentIndex before
    uint32_t to;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.label; }
};

// Three entries, nothing playing and auto-advance off, as after Stop.
class Skipping : public DialogTest, public ::testing::WithParamInterface<SkipCase> {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        ShowPlaylist({"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"});
        g_listMode = 0;
    }

    void SkipAs(const SkipCase& c) {
        if (c.skip == Skip::Next) {
            PlayNextEntry(dialog);
        } else {
            PlayPreviousEntry();
        }
    }
};

TEST_P(Skipping, PlaysTheEntryAutoPlayWouldTakeOrTheOneBeforeInPlaylistOrder) {
    const SkipCase& c = GetParam();
    SetBoxes(false, false, c.randomBox);
    g_random = !c.randomBox;
    g_currentIndex = c.from;

    SkipAs(c);

    const char* const paths[] = {"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"};
    EXPECT_EQ(g_currentIndex, c.to);
    EXPECT_EQ(NowPlayingPath(), paths[c.to]);
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(g_playRequest.load(), 1);
    // Auto-advance goes on from the skipped-to entry, as after Play.
    EXPECT_EQ(g_listMode, 1);
    // Next reads the Random box and stores it; Previous never looks at it.
    EXPECT_EQ(g_random, c.skip == Skip::Next ? c.randomBox : !c.randomBox);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Skipping,
    ::testing::Values(SkipCase{"NextInOrder", Skip::Next, false, 0, 1},
                      SkipCase{"NextWrapsToTheFirst", Skip::Next, false, 2, 0},
                      // An index left past the end by removed entries.
                      SkipCase{"NextFromPastTheEnd", Skip::Next, false, 7, 0},
                      // 41, the first value of rand, picks entry 41 mod 3.
                      SkipCase{"NextRandom", Skip::Next, true, 0, 2},
                      SkipCase{"PreviousInOrder", Skip::Previous, false, 2, 1},
                      SkipCase{"PreviousWrapsToTheLast", Skip::Previous, false, 0, 2},
                      SkipCase{"PreviousFromPastTheEnd", Skip::Previous, false, 7, 2},
                      SkipCase{"PreviousIgnoresRandom", Skip::Previous, true, 1, 0}),
    [](const auto& info) { return std::string(info.param.label); });

using EmptyPlaylist = DialogTest;

TEST_F(EmptyPlaylist, SkippingStartsNothing) {
    SetBoxes(false, true, true);
    g_currentIndex = 3;
    PlayNextEntry(dialog);
    PlayPreviousEntry();
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_EQ(g_currentIndex, 3u);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(NextRandom(), 41);  // no pick was made
}

TEST(VolumeFraction, ShowsTheNearestStep) {
    const std::pair<int32_t, double> cases[] = {
        {-10000, 0.0}, {0, 1.0},
        {-3000, 0.7},  {-9500, 0.1},   // halfway rounds up, toward the louder step
        {-5400, 0.5},  {-12000, 0.0},  // below silence, from a settings file
        {500, 1.0},                    // above full volume, from a settings file
    };
    for (auto [volume, fraction] : cases)
        EXPECT_DOUBLE_EQ(VolumeAsFraction(volume), fraction) << volume;
}

TEST(VolumeFraction, SetsTheNearestStepWithinSilenceAndFullVolume) {
    const std::pair<double, int32_t> cases[] = {
        {0.0, -10000}, {1.0, 0},  {0.7, -3000}, {0.34, -7000},
        {0.66, -3000}, {0.96, 0}, {1.7, 0},     {-0.5, -10000},
    };
    for (auto [fraction, volume] : cases)
        EXPECT_EQ(VolumeFromFraction(fraction), volume) << fraction;
}

}  // namespace
}  // namespace talvero::testing
