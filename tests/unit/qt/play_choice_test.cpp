// What the desktop's Play starts while the player is stopped, after what the user did in the
// window: the selected row, else the track that played last (an entry, or the file opened on its
// own), else the first entry in playlist order, else nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/play_requests.h"
#include "tests/support/temp_files.h"
#include "tests/unit/qt/scripted_chooser.h"
#include "tests/unit/qt/window_fixture.h"
#include "ui/file_commands.h"
#include "ui/play_choice.h"
#include "ui/track_skipping.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

// What the user did before pressing the desktop's Play; each step ends stopped.
enum class Step {
    PlayBass,         // the bass entry, started and stopped
    PlayAlto,         // the alto entry, started and stopped
    OpenSong,         // Open File on a file outside the playlist, then Stop
    RemoveList,       // Remove List
    ReplaceWithLute,  // Remove List, then a new playlist of one entry
};

struct ChoiceCase {
    const char* label;
    bool withEntries;
    std::vector<Step> steps;
    const char* selectedRow;  // nullptr: no row selected
    // What Play must start: a path ("" for nothing, "song" for the opened file), whether it
    // plays as a playlist entry, and which entry.
    std::string path;
    int32_t listMode;
    uint32_t currentIndex;
};

class PlayChoiceTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        startFolder = std::filesystem::current_path();
        // Auto Play's tick must not start anything while the steps run.
        g_autoPlay = 0;
        OpenWindow();
        song = music.Write("song.mp3", {1, 2, 3});
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder);
        WindowTest::TearDown();
    }

    // Playlist order cello, bass, alto; the list box shows alto, bass, cello.
    void ShowThreeEntries() {
        ShowEntries({EntryNamed("/m/cello.mp3", "cello.mp3"), EntryNamed("/m/bass.mp3", "bass.mp3"),
                     EntryNamed("/m/alto.mp3", "alto.mp3")});
    }

    void Take(Step step) {
        switch (step) {
            case Step::PlayBass:
                PlayEntry(1);
                break;
            case Step::PlayAlto:
                PlayEntry(2);
                break;
            case Step::OpenSong: {
                ScriptedChooser chooser(QString::fromStdString(song));
                ASSERT_EQ(OpenFileCommand(Handle()), 1);
                break;
            }
            case Step::RemoveList:
                TriggerCommand(ID_REMOVELIST);
                break;
            case Step::ReplaceWithLute:
                TriggerCommand(ID_REMOVELIST);
                ShowEntries({EntryNamed("/n/lute.mp3", "lute.mp3")});
                break;
        }
        TriggerCommand(ID_STOP);
        ASSERT_EQ(g_playRequest.load(), 0);
    }

    void SelectRow(const char* name) {
        QAbstractItemModel* rows = ListBox()->model();
        QModelIndexList found = rows->match(rows->index(0, 0), Qt::DisplayRole, QString(name), -1,
                                            Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        ClickListItem(found.first().row());
    }

    std::filesystem::path startFolder;
    TempFolder music;
    std::string song;
};

TEST_F(PlayChoiceTest, PlaysTheSelectedRowElseTheLastTrackElseTheFirstEntry) {
    const std::vector<ChoiceCase> cases = {
        {"nothing played yet: the first entry in playlist order, not the first row",
         true,
         {},
         nullptr,
         "/m/cello.mp3",
         1,
         0},
        {"the selected row", true, {}, "alto.mp3", "/m/alto.mp3", 1, 2},
        {"the selected row before the track that played last",
         true,
         {Step::PlayBass},
         "alto.mp3",
         "/m/alto.mp3",
         1,
         2},
        {"the entry that played last", true, {Step::PlayBass}, nullptr, "/m/bass.mp3", 1, 1},
        {"the file opened on its own, again outside the playlist",
         true,
         {Step::OpenSong},
         nullptr,
         "song",
         0,
         0},
        {"an entry played after the opened file",
         true,
         {Step::OpenSong, Step::PlayAlto},
         nullptr,
         "/m/alto.mp3",
         1,
         2},
        {"the opened file played after an entry",
         true,
         {Step::PlayBass, Step::OpenSong},
         nullptr,
         "song",
         0,
         1},
        {"the opened file with an empty playlist", false, {Step::OpenSong}, nullptr, "song", 0, 0},
        {"the last entry's playlist was replaced: the new one's first entry",
         true,
         {Step::PlayAlto, Step::ReplaceWithLute},
         nullptr,
         "/n/lute.mp3",
         1,
         0},
        {"an empty playlist and nothing opened: nothing", false, {}, nullptr, "", 0, 0},
        {"the last entry's playlist was emptied: nothing",
         true,
         {Step::PlayBass, Step::RemoveList},
         nullptr,
         "",
         0,
         1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        if (c.withEntries) ShowThreeEntries();
        for (Step step : c.steps)
            Take(step);
        if (c.selectedRow != nullptr) SelectRow(c.selectedRow);
        std::string before = NowPlayingPath();

        bool nothing = c.path.empty();
        EXPECT_EQ(ChooseTrackToResume().kind == TrackKind::Nothing, nothing);
        EXPECT_EQ(PlayChosenTrack(Handle()), !nothing);
        EXPECT_EQ(g_playRequest.load(), nothing ? 0 : 1);
        EXPECT_EQ(NowPlayingPath(), nothing ? before : c.path == "song" ? song : c.path);
        EXPECT_EQ(g_listMode, c.listMode);
        EXPECT_EQ(g_currentIndex, c.currentIndex);
        if (c.path == "song") {
            EXPECT_STREQ(g_nowPlayingName, "song.mp3");
        }
    }
}

}  // namespace
}  // namespace talvero::testing
