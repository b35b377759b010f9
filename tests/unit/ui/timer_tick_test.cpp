// The timer tick: list refresh, the decision after a playlist track ends, the status line.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/sim/sim_dialog.h"
#include "playlist/playlist.h"
#include "tests/unit/ui/dialog_fixture.h"
#include "ui/main_dialog.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

using Strings = std::vector<std::string>;

constexpr char kIdleText[] = "TALVERO Media Player v1.00";

// The first values of the C runtime's rand in a run that never seeds it.
const std::vector<int> kFirstRandomValues = {41,    18467, 6334,  26500, 19169,
                                             15724, 11478, 29358, 26962, 24464};

TEST(RandomGenerator, GivesTheCRuntimeSequenceFromAFreshStart) {
    ResetRandom();
    std::vector<int> values;
    for (size_t i = 0; i < kFirstRandomValues.size(); i++)
        values.push_back(NextRandom());
    EXPECT_EQ(values, kFirstRandomValues);
}

using TimerTick = DialogTest;

TEST_F(TimerTick, RebuildsTheListBoxSortedWithoutASelectionOnlyWhenFlagged) {
    ShowPlaylist({"/m/b.mp3", "/m/C.mp3", "/m/A.mp3"});
    sim::SelectListBoxItem(1);
    EXPECT_EQ(g_listChanged, 0);

    // Changes that do not flag the list leave the list box alone.
    AppendEntry(MakePlaylistEntry("/m/d.mp3"));
    HandleTimerTick(dialog);
    EXPECT_EQ(sim::ListBoxItems(), (Strings{"A.mp3", "b.mp3", "C.mp3"}));
    EXPECT_EQ(sim::SelectedListBoxItem(), 1);

    g_listChanged = 1;
    EXPECT_EQ(HandleTimerTick(dialog), 0);
    EXPECT_EQ(sim::ListBoxItems(), (Strings{"A.mp3", "b.mp3", "C.mp3", "d.mp3"}));
    EXPECT_EQ(sim::SelectedListBoxItem(), -1);
    EXPECT_EQ(g_listChanged, 0);
}

struct DecisionCase {
    const char* label;
    bool loop, autoPlay, random;  // the boxes
    bool autoPlayRead, randomRead;
    enum { Replay, Start, Nothing } action;
    uint32_t index;  // g_currentIndex afterwards, from 0
    friend void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.label; }
};

// Three entries, the first just ended. The options hold the opposite of each box, so a box
// that the decision reads shows in its option and one it does not read leaves the option alone.
class DecisionTable : public DialogTest, public ::testing::WithParamInterface<DecisionCase> {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        ShowPlaylist({"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"});
        g_listMode = 1;
        g_currentIndex = 0;
        SetNowPlayingPath("/m/one.mp3");
        g_statusShown = 0;
        const DecisionCase& c = GetParam();
        SetBoxes(c.loop, c.autoPlay, c.random);
        g_loop = !c.loop;
        g_autoPlay = !c.autoPlay;
        g_random = !c.random;
    }
};

TEST_P(DecisionTable, ActsOnTheBoxesAndStoresOnlyWhatItRead) {
    const DecisionCase& c = GetParam();
    HandleTimerTick(dialog);

    EXPECT_EQ(g_loop, c.loop);
    EXPECT_EQ(g_autoPlay, c.autoPlayRead ? c.autoPlay : !c.autoPlay);
    EXPECT_EQ(g_random, c.randomRead ? c.random : !c.random);
    EXPECT_EQ(g_currentIndex, c.index);
    EXPECT_EQ(g_listMode, 1);
    const char* const tracks[] = {"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"};
    switch (c.action) {
        case DecisionCase::Replay:
        case DecisionCase::Start:
            EXPECT_EQ(NowPlayingPath(), tracks[c.index]);
            EXPECT_EQ(g_controlRequest.load(), StopRequest);
            EXPECT_EQ(g_playRequest.load(), 1);
            break;
        case DecisionCase::Nothing:
            EXPECT_EQ(NowPlayingPath(), "/m/one.mp3");
            EXPECT_EQ(g_controlRequest.load(), NoRequest);
            EXPECT_EQ(g_playRequest.load(), 0);
            break;
    }
    // A replay leaves the status line for the tick after the replay has started.
    if (c.action == DecisionCase::Replay) {
        EXPECT_EQ(g_statusShown.load(), 0);
    } else {
        EXPECT_EQ(g_statusShown.load(), 1);
        EXPECT_EQ(sim::StatusLine(), kIdleText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DecisionTable,
    ::testing::Values(
        DecisionCase{"LoopAlone", true, false, false, false, false, DecisionCase::Replay, 0},
        DecisionCase{"LoopWithAll", true, true, true, false, false, DecisionCase::Replay, 0},
        // 41, the first value of rand, picks entry 41 mod 3.
        DecisionCase{"AutoPlayRandom", false, true, true, true, true, DecisionCase::Start, 2},
        DecisionCase{"AutoPlayInOrder", false, true, false, true, true, DecisionCase::Start, 1},
        DecisionCase{"RandomAlone", false, false, true, true, false, DecisionCase::Nothing, 0},
        DecisionCase{"NoBox", false, false, false, true, false, DecisionCase::Nothing, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TimerTick, DecidesNothingWhileDecodingOrOutsideListModeAndThenTouchesNoControl) {
    ShowPlaylist({"/m/one.mp3", "/m/two.mp3"});
    SetBoxes(false, true, false);
    for (auto [decoding, listMode] : {std::pair{1, 1}, std::pair{0, 0}}) {
        g_playerState = decoding ? kPlaying : 0;
        g_listMode = listMode;
        g_statusShown = 1;
        int callsBefore = sim::ControlCallCount();

        HandleTimerTick(dialog);

        EXPECT_EQ(sim::ControlCallCount(), callsBefore);
        EXPECT_EQ(g_playRequest.load(), 0);
        EXPECT_EQ(g_currentIndex, 0u);
    }
}

TEST_F(TimerTick, InOrderWrapsFromTheLastEntryToTheFirst) {
    ShowPlaylist({"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"});
    SetBoxes(false, true, false);
    g_listMode = 1;
    g_currentIndex = 2;

    HandleTimerTick(dialog);

    EXPECT_EQ(g_currentIndex, 0u);
    EXPECT_EQ(NowPlayingPath(), "/m/one.mp3");
    EXPECT_EQ(g_playRequest.load(), 1);
}

// While the player thread has not taken the request, every tick decides again.
TEST_F(TimerTick, RandomPicksFollowRandFromAFreshStart) {
    ShowPlaylist({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3"});
    SetBoxes(false, true, true);
    g_listMode = 1;

    std::vector<uint32_t> picks;
    std::vector<std::string> requested;
    for (size_t i = 0; i < kFirstRandomValues.size(); i++) {
        HandleTimerTick(dialog);
        picks.push_back(g_currentIndex);
        requested.push_back(NowPlayingPath());
    }
    EXPECT_EQ(picks, (std::vector<uint32_t>{1, 2, 4, 0, 4, 4, 3, 3, 2, 4}));
    EXPECT_EQ(requested, (Strings{"/m/1.mp3", "/m/2.mp3", "/m/4.mp3", "/m/0.mp3", "/m/4.mp3",
                                  "/m/4.mp3", "/m/3.mp3", "/m/3.mp3", "/m/2.mp3", "/m/4.mp3"}));
}

TEST_F(TimerTick, RandomWithASingleEntryAlwaysPicksIt) {
    ShowPlaylist({"/m/only.mp3"});
    SetBoxes(false, true, true);
    g_listMode = 1;
    for (int i = 0; i < 5; i++) {
        g_currentIndex = 9;
        HandleTimerTick(dialog);
        EXPECT_EQ(g_currentIndex, 0u);
    }
    EXPECT_EQ(NowPlayingPath(), "/m/only.mp3");
}

TEST_F(TimerTick, AutoPlayOnAnEmptyPlaylistStartsNothing) {
    g_listMode = 1;
    g_currentIndex = 0;
    for (bool random : {false, true}) {
        SetBoxes(false, true, random);
        HandleTimerTick(dialog);
        EXPECT_EQ(g_playRequest.load(), 0);
        EXPECT_EQ(g_controlRequest.load(), NoRequest);
        EXPECT_EQ(g_currentIndex, 0u);
    }
    EXPECT_EQ(NextRandom(), kFirstRandomValues[0]);  // no pick was made
}

struct StatusCase {
    const char* label;
    int32_t decoding;
    int32_t listMode;
    uint32_t currentIndex;
    const char* openedName;  // g_nowPlayingName
    const char* expected;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.label; }
};

class StatusLine : public DialogTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLine, ShowsTheTrackWithItsRatesOrTheIdleText) {
    ShowPlaylist({"/Music/Song.mp3", "/Music/ab.mp3", "/Music/abc"});
    const StatusCase& c = GetParam();
    // A track that is playing and one more requested: the decision does not run while decoding.
    g_playerState = kPlayRequested | (c.decoding ? kPlaying : 0);
    g_listMode = c.listMode;
    g_currentIndex = c.currentIndex;
    strcpy(g_nowPlayingName, c.openedName);
    g_sampleRate = 44100;
    g_bitRate = 128000;
    g_statusShown = 0;
    SetBoxes(false, false, false);

    HandleTimerTick(dialog);

    EXPECT_EQ(sim::StatusLine(), c.expected);
    EXPECT_EQ(g_statusShown.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatusLine,
    ::testing::Values(
        StatusCase{"Idle", 0, 0, 0, "Song.mp3", kIdleText},
        StatusCase{"IdleInListMode", 0, 1, 0, "", kIdleText},
        StatusCase{"PlaylistTrack", 1, 1, 0, "Other.mp3", "Song    44100HZ--128000bps"},
        StatusCase{"ShortPlaylistName", 1, 1, 1, "", "ab    44100HZ--128000bps"},
        StatusCase{"NameOfThreeCharacters", 1, 1, 2, "", "   44100HZ--128000bps"},
        StatusCase{"MissingEntry", 1, 1, 3, "Song.mp3", kIdleText},
        StatusCase{"OpenedFile", 1, 0, 0, "Track01.mp3", "Track01    44100HZ--128000bps"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TimerTick, StatusLineIsWrittenOnceAfterEachChange) {
    g_playerState = kPlaying;
    strcpy(g_nowPlayingName, "Song.mp3");
    g_sampleRate = 48000;
    g_bitRate = -1;

    HandleTimerTick(dialog);
    EXPECT_EQ(sim::StatusLine(), "Song    48000HZ---1bps");
    HandleTimerTick(dialog);
    EXPECT_EQ(sim::StatusLineWrites(), 1);

    // The file ends: the player thread lowers g_decoding and clears the flag.
    EndPlaying();
    HandleTimerTick(dialog);
    HandleTimerTick(dialog);
    EXPECT_EQ(sim::StatusLineWrites(), 2);
    EXPECT_EQ(sim::StatusLine(), kIdleText);
}

TEST_F(TimerTick, AnEndReportedWhileTheLineIsWrittenShowsAtTheNextTick) {
    g_playerState = kPlaying;
    strcpy(g_nowPlayingName, "Song.mp3");
    sim::SetStatusLineWriteHook([] {
        // The player thread finishes the file just as the tick writes the playing line.
        EndPlaying();
    });
    HandleTimerTick(dialog);
    sim::SetStatusLineWriteHook(nullptr);
    EXPECT_EQ(sim::StatusLine(), "Song    44100HZ--0bps");

    HandleTimerTick(dialog);
    EXPECT_EQ(sim::StatusLine(), kIdleText);
}

}  // namespace
}  // namespace talvero::testing
