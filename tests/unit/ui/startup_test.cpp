// The first ticks after start-up with a stored playlist: it is loaded in list mode, so the
// options decide at once whether something plays.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/sim/sim_dialog.h"
#include "playlist/playlist.h"
#include "playlist/playlist_file.h"
#include "tests/support/temp_files.h"
#include "tests/unit/ui/dialog_fixture.h"
#include "ui/main_dialog.h"
#include "ui/window_files.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

struct StartupCase {
    const char* label;
    int32_t loop, autoPlay, random;  // as loaded from the settings
    bool starts;
    std::string nowPlayingPath;
    std::optional<std::string> status;  // nothing: the template's text stays
    friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.label; }
};

class StartupWithStoredPlaylist : public DialogTest,
                                  public ::testing::WithParamInterface<StartupCase> {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        listFile = folder.WriteText("Default.list", "/m/zeta.mp3;/m/Alpha.mp3;/m/mid.mp3;");
    }

    // Start-up as the program runs it: settings, playlist, dialog, then the first tick.
    void StartUp(const StartupCase& c) {
        g_loop = c.loop;
        g_autoPlay = c.autoPlay;
        g_random = c.random;
        ASSERT_EQ(LoadPlaylist(listFile.c_str()), 1);
        InitializeMainDialog(dialog);
        HandleTimerTick(dialog);
    }

    TempFolder folder;
    std::string listFile;
};

TEST_P(StartupWithStoredPlaylist, FirstTickShowsTheListAndActsOnTheOptions) {
    const StartupCase& c = GetParam();
    StartUp(c);

    EXPECT_EQ(sim::ListBoxItems(), (std::vector<std::string>{"Alpha.mp3", "mid.mp3", "zeta.mp3"}));
    EXPECT_EQ(g_playRequest.load(), c.starts ? 1 : 0);
    EXPECT_EQ(NowPlayingPath(), c.nowPlayingPath);
    EXPECT_EQ(sim::StatusLine(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Options, StartupWithStoredPlaylist,
    ::testing::Values(
        StartupCase{"AutoPlayStartsWithEntryOne", 0, 1, 0, true, "/m/Alpha.mp3",
                    "TALVERO Media Player v1.00"},
        StartupCase{"AutoPlayRandomPicksRandFirst", 0, 1, 1, true, "/m/mid.mp3",
                    "TALVERO Media Player v1.00"},
        // Replays the empty path: the player cannot open it, and the line keeps "Static".
        StartupCase{"LoopReplaysNothing", 1, 1, 1, true, "", std::nullopt},
        StartupCase{"NoOptionStartsNothing", 0, 0, 1, false, "", "TALVERO Media Player v1.00"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(StartupWithStoredPlaylist, StopBeforeTheFirstTickKeepsItFromStartingATrack) {
    g_loop = 0;
    g_autoPlay = 1;
    g_random = 0;
    ASSERT_EQ(LoadPlaylist(listFile.c_str()), 1);
    InitializeMainDialog(dialog);

    HandleMainDialogCommand(dialog, ID_STOP);
    for (int i = 0; i < 3; i++)
        HandleTimerTick(dialog);

    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_currentIndex, 0u);
    EXPECT_EQ(sim::ListBoxItems().size(), 3u);
}

}  // namespace
}  // namespace talvero::testing
