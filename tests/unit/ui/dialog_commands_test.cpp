// The main dialog's initialisation, closing, command table and its own commands.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/sim/sim_dialog.h"
#include "platform/sim/sim_file_dialog.h"
#include "playlist/playlist.h"
#include "tests/unit/ui/dialog_fixture.h"
#include "ui/main_dialog.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

using Strings = std::vector<std::string>;

using MainDialog = DialogTest;

TEST_F(MainDialog, InitialisationSetsTheBoxesFromTheSettingsAndStartsTheTimer) {
    g_loop = 1;
    g_autoPlay = 0;
    g_random = 1;
    sim::SetCheckBox(IDC_AUTOPLAY, true);

    EXPECT_EQ(InitializeMainDialog(dialog), 1);

    EXPECT_TRUE(sim::IsCheckBoxChecked(IDC_LOOP));
    EXPECT_FALSE(sim::IsCheckBoxChecked(IDC_AUTOPLAY));
    EXPECT_TRUE(sim::IsCheckBoxChecked(IDC_RANDOM));
    std::vector<sim::TimerRecord> timers = sim::Timers();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].dialog, dialog);
    EXPECT_EQ(timers[0].periodInMs, 200u);
}

class ClosingTheDialog : public DialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosingTheDialog, StoresTheBoxesPostsAStopAndEndsTheDialog) {
    const bool throughQuit = GetParam();
    g_loop = 0;
    g_autoPlay = 1;
    g_random = 0;
    SetBoxes(true, false, true);

    int result = throughQuit ? HandleMainDialogCommand(dialog, ID_QUIT) : CloseMainDialog(dialog);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_loop, 1);
    EXPECT_EQ(g_autoPlay, 0);
    EXPECT_EQ(g_random, 1);
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(sim::ClosedDialog(), dialog);
}

INSTANTIATE_TEST_SUITE_P(CloseBoxAndQuit, ClosingTheDialog, ::testing::Bool());

struct IgnoredCommand {
    const char* label;
    uintptr_t wParam;
    int result;
    friend void PrintTo(const IgnoredCommand& c, std::ostream* os) { *os << c.label; }
};

class IgnoredCommands : public DialogTest, public ::testing::WithParamInterface<IgnoredCommand> {};

// Only the whole wParam with notification code 0 names a command.
TEST_P(IgnoredCommands, ChangeNothing) {
    ShowPlaylist({"/Music/a.mp3"});
    sim::SelectListBoxItem(0);
    SetBoxes(true, false, false);
    int callsBefore = sim::ControlCallCount();

    EXPECT_EQ(HandleMainDialogCommand(dialog, GetParam().wParam), GetParam().result);

    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_loop, 0);
    EXPECT_EQ(g_volume, 10000);
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_FALSE(sim::ClosedDialog().has_value());
    EXPECT_EQ(sim::ControlCallCount(), callsBefore);
    EXPECT_TRUE(sim::FileRequests().empty());
}

constexpr uintptr_t WithCode(uintptr_t code, int id) {
    return (code << 16) | uintptr_t(id);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, IgnoredCommands,
    ::testing::Values(IgnoredCommand{"EnterKey", 1, 1}, IgnoredCommand{"EscapeKey", 2, 0},
                      IgnoredCommand{"ListSelectionChange", WithCode(1, IDC_PLAYLIST), 0},
                      IgnoredCommand{"ListDoubleClick", WithCode(2, IDC_PLAYLIST), 0},
                      IgnoredCommand{"LoopBoxClick", IDC_LOOP, 0},
                      IgnoredCommand{"PlayWithNotificationCode", WithCode(1, ID_PLAY), 0},
                      IgnoredCommand{"QuitWithNotificationCode", WithCode(1, ID_QUIT), 0},
                      IgnoredCommand{"VolumeUpDoubleClicked", WithCode(5, IDC_VOLUMEUP), 0}),
    [](const auto& info) { return std::string(info.param.label); });

struct FileMenuCase {
    const char* label;
    int command;
    const char* firstKindName;
    friend void PrintTo(const FileMenuCase& c, std::ostream* os) { *os << c.label; }
};

class FileMenuCommands : public DialogTest, public ::testing::WithParamInterface<FileMenuCase> {};

TEST_P(FileMenuCommands, AskForAFileOwnedByTheDialog) {
    sim::QueueCancel();
    EXPECT_EQ(HandleMainDialogCommand(dialog, GetParam().command), 0);
    std::vector<sim::RecordedFileRequest> requests = sim::FileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].owner, dialog);
    ASSERT_FALSE(requests[0].kinds.empty());
    EXPECT_EQ(requests[0].kinds[0].first, GetParam().firstKindName);
}

INSTANTIATE_TEST_SUITE_P(Menu, FileMenuCommands,
                         ::testing::Values(FileMenuCase{"OpenFile", ID_OPENFILE, "Mp3 File"},
                                           FileMenuCase{"OpenList", ID_OPENLIST, "Playlist File"},
                                           FileMenuCase{"AddFile", ID_ADDFILE, "Mp3 File"},
                                           FileMenuCase{"AddPath", ID_ADDPATH, "Mp3 File Path"}),
                         [](const auto& info) { return std::string(info.param.label); });

struct VolumeCase {
    int32_t start;
    int command;
    int32_t expected;
    friend void PrintTo(const VolumeCase& c, std::ostream* os) {
        *os << c.start << (c.command == IDC_VOLUMEUP ? " up" : " down");
    }
};

class VolumeButtons : public DialogTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeButtons, StepByAThousandTowardTheirBoundAndAlwaysPostTheVolume) {
    g_volume = GetParam().start;
    g_requestedVolume = 12345;

    EXPECT_EQ(HandleMainDialogCommand(dialog, GetParam().command), 0);

    EXPECT_EQ(g_volume, GetParam().expected);
    EXPECT_EQ(g_requestedVolume.load(), GetParam().expected);
    EXPECT_EQ(g_controlRequest.load(), VolumeRequest);
}

INSTANTIATE_TEST_SUITE_P(Steps, VolumeButtons,
                         ::testing::Values(VolumeCase{-3000, IDC_VOLUMEUP, -2000},
                                           VolumeCase{-3000, IDC_VOLUMEDOWN, -4000},
                                           VolumeCase{0, IDC_VOLUMEUP, 0},
                                           VolumeCase{-10000, IDC_VOLUMEDOWN, -10000},
                                           VolumeCase{-9500, IDC_VOLUMEDOWN, -10000},
                                           VolumeCase{-9500, IDC_VOLUMEUP, -8500},
                                           // Above full volume, only possible from a settings file.
                                           VolumeCase{10000, IDC_VOLUMEUP, 0},
                                           VolumeCase{10000, IDC_VOLUMEDOWN, 9000}));

// The same name in two folders: two items that both stand for the lower-indexed entry.
class DuplicateNames : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        ShowPlaylist({"/x/a.mp3", "/y/B.mp3", "/z/a.mp3"});
        ASSERT_EQ(sim::ListBoxItems(), (Strings{"a.mp3", "a.mp3", "B.mp3"}));
    }
};

TEST_F(DuplicateNames, PlayOnEitherItemPlaysTheLowerIndexedEntry) {
    for (int item : {0, 1}) {
        SetNowPlayingPath("");
        g_currentIndex = 7;
        g_playerState = 0;
        g_controlRequest = NoRequest;
        sim::SelectListBoxItem(item);

        EXPECT_EQ(HandleMainDialogCommand(dialog, ID_PLAY), 0);

        EXPECT_EQ(NowPlayingPath(), "/x/a.mp3");
        EXPECT_EQ(g_currentIndex, 0u);
        EXPECT_EQ(g_listMode, 1);
        EXPECT_EQ(g_controlRequest.load(), StopRequest);
        EXPECT_EQ(g_playRequest.load(), 1);
    }
}

TEST_F(DuplicateNames, PlayFindsTheEntryBehindASortedItem) {
    sim::SelectListBoxItem(2);
    HandleMainDialogCommand(dialog, ID_PLAY);
    EXPECT_EQ(NowPlayingPath(), "/y/B.mp3");
    EXPECT_EQ(g_currentIndex, 1u);
}

TEST_F(DuplicateNames, RemoveFileErasesTheLowerEntryAndTheOtherItemThenPlaysTheOtherEntry) {
    g_listMode = 1;
    g_currentIndex = 2;
    sim::SelectListBoxItem(1);

    EXPECT_EQ(HandleMainDialogCommand(dialog, ID_REMOVEFILE), 0);

    EXPECT_EQ(PlaylistPaths(), (Strings{"/y/B.mp3", "/z/a.mp3"}));
    EXPECT_EQ(sim::ListBoxItems(), (Strings{"a.mp3", "B.mp3"}));
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(g_currentIndex, 0u);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_listChanged, 0);

    sim::SelectListBoxItem(0);
    HandleMainDialogCommand(dialog, ID_PLAY);
    EXPECT_EQ(NowPlayingPath(), "/z/a.mp3");
    EXPECT_EQ(g_currentIndex, 1u);
}

TEST_F(DuplicateNames, PlayAndRemoveFileWithNothingSelectedChangeNothing) {
    sim::SelectListBoxItem(-1);
    g_listMode = 1;
    g_currentIndex = 2;

    HandleMainDialogCommand(dialog, ID_PLAY);
    HandleMainDialogCommand(dialog, ID_REMOVEFILE);

    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_EQ(g_listMode, 1);
    EXPECT_EQ(g_currentIndex, 2u);
    EXPECT_EQ(EntryCount(), 3u);
    EXPECT_EQ(sim::ListBoxItems().size(), 3u);
}

TEST_F(DuplicateNames, AnItemWhoseNameNoEntryHasAnyMoreIsSkipped) {
    EraseEntry(1);  // B.mp3 leaves the playlist behind the list box's back
    sim::SelectListBoxItem(2);

    HandleMainDialogCommand(dialog, ID_PLAY);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_listMode, 0);

    HandleMainDialogCommand(dialog, ID_REMOVEFILE);
    EXPECT_EQ(sim::ListBoxItems().size(), 3u);
    EXPECT_EQ(EntryCount(), 2u);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
}

TEST_F(MainDialog, PlayWithAnEmptyPlaylistChangesNothing) {
    HandleMainDialogCommand(dialog, ID_PLAY);
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
    EXPECT_EQ(g_listMode, 0);
}

TEST_F(MainDialog, RemoveListEmptiesBothButKeepsTheCurrentTrackBookkeeping) {
    ShowPlaylist({"/x/a.mp3", "/y/b.mp3", "/z/c.mp3"});
    g_listMode = 1;
    g_currentIndex = 2;
    SetNowPlayingPath("/z/c.mp3");

    EXPECT_EQ(HandleMainDialogCommand(dialog, ID_REMOVELIST), 0);

    EXPECT_EQ(EntryCount(), 0u);
    EXPECT_TRUE(sim::ListBoxItems().empty());
    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_currentIndex, 2u);
    EXPECT_EQ(NowPlayingPath(), "/z/c.mp3");
}

TEST_F(MainDialog, StopWithdrawsAnUntakenRequestAndEndsListMode) {
    g_listMode = 1;
    RequestPlay("/z/c.mp3");

    EXPECT_EQ(HandleMainDialogCommand(dialog, ID_STOP), 0);

    EXPECT_EQ(g_controlRequest.load(), StopRequest);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_playRequest.load(), 0);
}

}  // namespace
}  // namespace talvero::testing
