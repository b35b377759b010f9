// The window's controls through the dialog-control seam, worked as the user works them.
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <string>
#include <vector>

#include "engine/play_requests.h"
#include "tests/unit/qt/window_fixture.h"
#include "ui/list_box.h"
#include "ui/list_box_order.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

// Reads the display text from the model rather than from the painted view, so rows scrolled out of
// sight count as well.
QString ShownText(QListView* list, int row) {
    return list->model()->index(row, 0).data().toString();
}

// The vector keeps the rows' order from top to bottom, so comparing it with an expected list
// checks the sorting and the row count in one go.
std::vector<std::string> ShownItems(QListView* list) {
    std::vector<std::string> items;
    for (int row = 0; row < list->model()->rowCount(); row++)
        items.push_back(ShownText(list, row).toStdString());
    return items;
}

// Name by name or the whole list at once, the same order.
TEST_F(WindowTest, ListBoxSortsAsTheWindowsListBoxIgnoringCase) {
    OpenWindow();
    const char* const names[] = {"zeta.mp3", "Alpha.mp3", "beta.mp3", "ALPHA.mp3",
                                 "_x.mp3",   "Zeta.mp3",  "9.mp3",    "10.mp3"};
    // Digits, then '_', then letters whatever their case; equal names in the order added.
    const std::vector<std::string> sorted = {"10.mp3",    "9.mp3",    "_x.mp3",   "Alpha.mp3",
                                             "ALPHA.mp3", "beta.mp3", "zeta.mp3", "Zeta.mp3"};
    // The count passed must match the array's eight names. "10.mp3" comes before "9.mp3" because
    // names compare as text, where '1' precedes '9', not as numbers.
    platform::ReplaceListNames(Handle(), names, 8, ListBoxSortsBefore);
    EXPECT_EQ(ShownItems(ListBox()), sorted);
    // The box has to be empty before the second pass; otherwise adding the names one by one would
    // leave sixteen rows.
    platform::RemoveAllListRows(Handle());
    for (const char* name : names)
        platform::AddListName(Handle(), name, ListBoxSortsBefore);
    EXPECT_EQ(ShownItems(ListBox()), sorted);
    EXPECT_EQ(platform::ListRowCount(Handle()), 8);
    // Row 0 holds "10.mp3". Once it goes the others move up by one, which puts "9.mp3" at row 0
    // and leaves rows 0 to 6, so row 7 used below is the first one past the end.
    platform::RemoveListRow(Handle(), 0);
    EXPECT_EQ(ShownText(ListBox(), 0), QStringLiteral("9.mp3"));
    platform::RemoveListRow(Handle(), 7);  // no such row: nothing goes
    EXPECT_EQ(platform::ListRowCount(Handle()), 7);
    char text[kNameBytes] = {};
    EXPECT_EQ(platform::GetListRowText(Handle(), 7, text), 0);
    EXPECT_EQ(platform::IsListRowSelected(Handle(), 7), 0);
}

// An item gives back the very bytes it was added with, so a name that is not UTF-8 still
// finds its entry.
TEST_F(WindowTest, ItemTextComesBackByteForByte) {
    OpenWindow();
    // The single byte E9 followed by '.' is not valid UTF-8. A plain UTF-8 decode into a QString
    // would put a replacement character there and lose the byte.
    const char latin1Name[] = "caf\xe9.mp3";
    ShowEntries({EntryNamed("/m/caf\xe9.mp3", latin1Name)});
    char text[kNameBytes] = {};
    EXPECT_EQ(platform::GetListRowText(Handle(), 0, text), 1);
    EXPECT_STREQ(text, latin1Name);
    EXPECT_EQ(ResolveListBoxItem(Handle(), 0), 0u);
}

// row counts in the sorted list box, index in the playlist, so the two differ as soon as sorting
// moves an entry.
struct PlayCase {
    int row;
    const char* path;
    uint32_t index;
};

// Items are tied to entries by their text, with case, the lowest index first: "b.mp3" twice
// (two folders) and "B.mp3" show as three items; both "b.mp3" items play the first entry.
TEST_F(WindowTest, PlayTakesTheEntryOfTheClickedItem) {
    OpenWindow();
    ShowEntries({EntryNamed("/m/b.mp3", "b.mp3"), EntryNamed("/n/B.mp3", "B.mp3"),
                 EntryNamed("/o/a.mp3", "a.mp3"), EntryNamed("/p/b.mp3", "b.mp3")});
    ASSERT_EQ(ShownItems(ListBox()),
              (std::vector<std::string>{"a.mp3", "b.mp3", "B.mp3", "b.mp3"}));
    // "a.mp3" is entry 2 but sorts to row 0. The other three are equal when case is ignored and
    // keep their playlist order in rows 1 to 3. Row 3 was added for entry 3, yet its text "b.mp3"
    // is found first at entry 0, so "/m/b.mp3" is expected there.
    for (const PlayCase& c : {PlayCase{0, "/o/a.mp3", 2}, PlayCase{1, "/m/b.mp3", 0},
                              PlayCase{2, "/n/B.mp3", 1}, PlayCase{3, "/m/b.mp3", 0}}) {
        SCOPED_TRACE(c.row);
        // The round before ends with a play request of 1. It is withdrawn so that the 1 checked
        // below comes from this row's command.
        WithdrawPlay();
        ClickListItem(c.row);
        EXPECT_EQ(platform::IsListRowSelected(Handle(), c.row), 1);
        EXPECT_EQ(platform::SelectedListRow(Handle()), c.row);
        TriggerCommand(ID_PLAY);
        EXPECT_EQ(g_playRequest.load(), 1);
        EXPECT_EQ(NowPlayingPath(), c.path);
        EXPECT_EQ(g_currentIndex, c.index);
    }
}

TEST_F(WindowTest, DoubleClickOnAnItemPlaysNothing) {
    OpenWindow();
    ShowEntries({EntryNamed("/m/a.mp3", "a.mp3")});
    QListView* list = ListBox();
    // An item view takes its mouse events on the viewport, and visualRect gives its rectangle in
    // the viewport's coordinates.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(g_playRequest.load(), 0);
    EXPECT_EQ(g_listMode, 0);
}

// Any nonzero option shows as a ticked box, which is why one case loads 7.
struct OptionsCase {
    int32_t loop, autoPlay, random;  // as loaded
    bool loopShown, autoPlayShown, randomShown;
};

// The boxes show the loaded options; the user's clicks change nothing until the close
// sequence stores them, and closing ends the window with a stop posted.
TEST_F(WindowTest, CheckBoxesShowTheOptionsAndCloseStoresTheClicks) {
    for (const OptionsCase& c :
         {OptionsCase{0, 0, 0, false, false, false}, OptionsCase{1, 0, 1, true, false, true},
          OptionsCase{0, 7, 0, false, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.loop << c.autoPlay << c.random);
        // SetUp runs once per test, not once per case, so the stop posted by the previous round's
        // close must be cleared here.
        ResetWindowState();
        // The options are set before the window is built, because its initialisation reads them.
        g_loop = c.loop;
        g_autoPlay = c.autoPlay;
        g_random = c.random;
        OpenWindow();
        auto* loop = Control<QCheckBox>(IDC_LOOP);
        auto* autoPlay = Control<QCheckBox>(IDC_AUTOPLAY);
        auto* random = Control<QCheckBox>(IDC_RANDOM);
        EXPECT_EQ(loop->isChecked(), c.loopShown);
        EXPECT_EQ(autoPlay->isChecked(), c.autoPlayShown);
        EXPECT_EQ(random->isChecked(), c.randomShown);

        for (QCheckBox* box : {loop, autoPlay, random})
            QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(g_loop, c.loop);
        EXPECT_EQ(g_controlRequest.load(), NoRequest);

        EXPECT_FALSE(window->close());  // the close sequence ends the window itself
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), 1);
        // Each box was clicked once, so the stored value is the opposite of what was shown, as 0
        // or 1. An Auto Play of 7 shows ticked, is clicked off and is stored as 0; a 0 is stored
        // as 1.
        EXPECT_EQ(g_loop, c.loopShown ? 0 : 1);
        EXPECT_EQ(g_autoPlay, c.autoPlayShown ? 0 : 1);
        EXPECT_EQ(g_random, c.randomShown ? 0 : 1);
        EXPECT_EQ(g_controlRequest.load(), StopRequest);
    }
}

TEST_F(WindowTest, EnterAndEscapeLeaveTheWindowOpen) {
    OpenWindow();
    // Return is the main keyboard's key and Enter the keypad's. In a stock QDialog Escape rejects
    // the dialog and Enter can press a default button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(ListBox(), key);
        EXPECT_TRUE(window->isVisible()) << key;
    }
    EXPECT_EQ(g_controlRequest.load(), NoRequest);
}

TEST_F(WindowTest, StatusLineShowsWhatTheTickWrites) {
    OpenWindow();
    auto* status = Control<QLabel>(IDC_STATUS);
    EXPECT_EQ(status->text(), QStringLiteral("Static"));
    HandleTimerTick(Handle());
    EXPECT_EQ(status->text(), QStringLiteral("TALVERO Media Player v1.00"));

    // The expected line drops ".mp3" from the name and shows both rates in full, unscaled.
    strcpy(g_nowPlayingName, "Song.mp3");
    g_sampleRate = 48000;
    g_bitRate = 192000;
    g_playerState = kPlaying;
    g_statusShown = 0;
    HandleTimerTick(Handle());
    EXPECT_EQ(status->text(), QStringLiteral("Song    48000HZ--192000bps"));
}

// The timer started at initialisation brings the ticks: a changed playlist shows without
// anyone calling the tick.
TEST_F(WindowTest, TimerRunsTheTick) {
    OpenWindow();
    AppendEntry(EntryNamed("/m/a.mp3", "a.mp3"));
    AppendEntry(EntryNamed("/m/b.mp3", "b.mp3"));
    g_listChanged = 1;
    // Timer events arrive only while qWaitFor runs the event loop, so no tick can fall between the
    // two appends above. The wait ends as soon as both rows show; 5000 ms is only the limit.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ListBox()->model()->rowCount() == 2; }, 5000));
    EXPECT_EQ(g_listChanged, 0);
}

TEST_F(WindowTest, VolumeButtonsAndBarCommandsReachTheirCommands) {
    // One step is 1000, so going down from -9500 would give -10500, but the volume stops at
    // -10000. The step up then starts from that floor and gives -9000.
    g_volume = -9500;
    OpenWindow();
    QTest::mouseClick(Control<QPushButton>(IDC_VOLUMEDOWN), Qt::LeftButton);
    EXPECT_EQ(g_volume, -10000);
    EXPECT_EQ(g_requestedVolume.load(), -10000);
    QTest::mouseClick(Control<QPushButton>(IDC_VOLUMEUP), Qt::LeftButton);
    EXPECT_EQ(g_volume, -9000);
    // List mode and a pending play are set up first, so that Stop has both to clear.
    g_listMode = 1;
    ASSERT_TRUE(RequestPlay("/m/a.mp3"));
    TriggerCommand(ID_STOP);
    EXPECT_EQ(g_listMode, 0);
    EXPECT_EQ(g_playRequest.load(), 0);
}

// A separator has no text and appears as an empty string, so the result shows the grouping of a
// menu as well as its order.
std::vector<std::string> ActionTexts(const QWidget* widget) {
    std::vector<std::string> texts;
    for (const QAction* action : widget->actions())
        texts.push_back(action->text().toStdString());
    return texts;
}

TEST_F(WindowTest, WindowHasTheDialogsTitleMenuAndFixedSize) {
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("TALVERO Media Player"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ActionTexts(bar), (std::vector<std::string>{"File", "Play", "Stop"}));
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ActionTexts(file),
              (std::vector<std::string>{"OpenFile", "OpenList", "", "Add File", "Add Path", "",
                                        "Remove List", "Remove File", "", "Quit"}));
    // Quit comes last because it hides the window. The fixture still owns the object, so asking
    // for its visibility stays valid.
    TriggerCommand(ID_QUIT);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace talvero::testing
