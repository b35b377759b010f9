// The Windows side of the dialog-control seam: each call sends exactly the item messages the
// dialog has always sent, and reads their results as the window system gives them.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "platform/dialog_controls.h"
#include "platform/win32/window_calls.h"
#include "playlist/playlist.h"
#include "tests/unit/win32_mapping/window_calls_recorder.h"
#include "ui/main_dialog.h"
#include "ui/window_state.h"

namespace talvero::testing {
namespace {

using namespace platform;
using namespace platform::win32;

int dialogObject;
// The recording window calls drop the handle, so any address does and the int behind it is not
// read. It also means that these tests do not notice which handle the seam passes on.
DialogHandle const kDialog = &dialogObject;
const char kName[] = "Song.mp3";
// Deliberately out of alphabetical order, so a seam that sorted the names itself would send them
// in another order than the tests expect.
const char* const kTwoNames[] = {"zz.mp3a", "a.mp3"};
// At namespace scope because the lambdas below capture nothing, and because the expected lParam
// needs its address when the table is built.
char g_rowText[kListRowTextBytes];

intptr_t Address(const void* pointer) {
    return reinterpret_cast<intptr_t>(pointer);
}

// The expected record of one item message. The zero defaults are compared too, so a message
// written without wParam or lParam must really be sent with zeros.
WindowCall Send(int id, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return {"send", id, message, wParam, lParam};
}

struct SeamCall {
    const char* label;
    std::function<int()> call;  // the seam call and its result (0 for those without one)
    // The recorder takes one answer per item message, whichever message it is. In RemoveAll the 0
    // therefore goes to kWmSetRedraw and the 3 to kLbGetCount, which makes 2, 1 and 0 the rows to
    // delete. Messages past the end get 0.
    std::vector<intptr_t> answers;
    std::vector<WindowCall> sent;
    int result;
    friend void PrintTo(const SeamCall& c, std::ostream* os) { *os << c.label; }
};

class EachSeamCall : public ::testing::TestWithParam<SeamCall> {};

TEST_P(EachSeamCall, SendsItsMessagesAndReadsTheirResults) {
    // The recorder is one object for the whole process, so calls and unused answers of an earlier
    // test would otherwise show up here.
    Recorder() = {};
    Recorder().answers.assign(GetParam().answers.begin(), GetParam().answers.end());
    Recorder().rowText = "Row.mp3";
    // The seam call has to run before the comparison below, since running it is what fills the
    // recorder.
    EXPECT_EQ(GetParam().call(), GetParam().result);
    EXPECT_EQ(Recorder().calls, GetParam().sent);
}

// Gives a seam function without a result the int that SeamCall expects, so it can be named
// directly in the table.
int Done(void (*call)(DialogHandle)) {
    call(kDialog);
    return 0;
}

// The cases answered with kLbErr pin how the seam translates an error: 0 rows for a count, 0 for a
// row's selection or its text, and -1 for the selected row. The labels become test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, EachSeamCall,
    ::testing::Values(
        SeamCall{"AddName", [] { AddListName(kDialog, kName, nullptr); return 0; }, {},
                 {Send(IDC_PLAYLIST, kLbAddString, 0, Address(kName))}, 0},
        SeamCall{"RowCount", [] { return ListRowCount(kDialog); }, {5},
                 {Send(IDC_PLAYLIST, kLbGetCount)}, 5},
        SeamCall{"RowCountOnError", [] { return ListRowCount(kDialog); }, {kLbErr},
                 {Send(IDC_PLAYLIST, kLbGetCount)}, 0},
        SeamCall{"RowSelected", [] { return IsListRowSelected(kDialog, 3); }, {1},
                 {Send(IDC_PLAYLIST, kLbGetSel, 3)}, 1},
        SeamCall{"RowNotSelected", [] { return IsListRowSelected(kDialog, 3); }, {0},
                 {Send(IDC_PLAYLIST, kLbGetSel, 3)}, 0},
        SeamCall{"SelectionOfNoRow", [] { return IsListRowSelected(kDialog, 3); }, {kLbErr},
                 {Send(IDC_PLAYLIST, kLbGetSel, 3)}, 0},
        SeamCall{"SelectedRow", [] { return SelectedListRow(kDialog); }, {6},
                 {Send(IDC_PLAYLIST, kLbGetCurSel)}, 6},
        SeamCall{"NoSelectedRow", [] { return SelectedListRow(kDialog); }, {kLbErr},
                 {Send(IDC_PLAYLIST, kLbGetCurSel)}, -1},
        SeamCall{"RowText", [] { return GetListRowText(kDialog, 2, g_rowText); }, {7},
                 {Send(IDC_PLAYLIST, kLbGetText, 2, Address(g_rowText))}, 1},
        SeamCall{"TextOfNoRow", [] { return GetListRowText(kDialog, 2, g_rowText); }, {kLbErr},
                 {Send(IDC_PLAYLIST, kLbGetText, 2, Address(g_rowText))}, 0},
        SeamCall{"RemoveRow", [] { RemoveListRow(kDialog, 4); return 0; }, {},
                 {Send(IDC_PLAYLIST, kLbDeleteString, 4)}, 0},
        // From the last row to the first, the count asked once, with redrawing off meanwhile and
        // the list box painted anew after.
        SeamCall{"RemoveAll", [] { return Done(RemoveAllListRows); }, {0, 3},
                 {Send(IDC_PLAYLIST, kWmSetRedraw, 0), Send(IDC_PLAYLIST, kLbGetCount),
                  Send(IDC_PLAYLIST, kLbDeleteString, 2), Send(IDC_PLAYLIST, kLbDeleteString, 1),
                  Send(IDC_PLAYLIST, kLbDeleteString, 0), Send(IDC_PLAYLIST, kWmSetRedraw, 1),
                  {"redraw", IDC_PLAYLIST, 0, 0, 0}},
                 0},
        SeamCall{"RemoveAllOnError", [] { return Done(RemoveAllListRows); }, {0, kLbErr},
                 {Send(IDC_PLAYLIST, kWmSetRedraw, 0), Send(IDC_PLAYLIST, kLbGetCount),
                  Send(IDC_PLAYLIST, kWmSetRedraw, 1), {"redraw", IDC_PLAYLIST, 0, 0, 0}},
                 0},
        // The names in the order given (the list box sorts them in), storage for all of them
        // (two names, 8 and 6 bytes with their terminators) reserved first.
        SeamCall{"ReplaceNames", [] {
                     // The script {0, 1} answers the redraw switch and then the count, so one old
                     // row, row 0, is deleted before storage is reserved. The expected lParam
                     // values are the addresses in kTwoNames, so the seam must hand on the
                     // caller's pointers and not copies.
                     ReplaceListNames(kDialog, kTwoNames, 2, nullptr);
                     return 0;
                 },
                 {0, 1},
                 {Send(IDC_PLAYLIST, kWmSetRedraw, 0), Send(IDC_PLAYLIST, kLbGetCount),
                  Send(IDC_PLAYLIST, kLbDeleteString, 0), Send(IDC_PLAYLIST, kLbInitStorage, 2, 14),
                  Send(IDC_PLAYLIST, kLbAddString, 0, Address(kTwoNames[0])),
                  Send(IDC_PLAYLIST, kLbAddString, 0, Address(kTwoNames[1])),
                  Send(IDC_PLAYLIST, kWmSetRedraw, 1), {"redraw", IDC_PLAYLIST, 0, 0, 0}},
                 0},
        SeamCall{"ReplaceByNoNames", [] {
                     // The array still holds two names, but the count of 0 decides: neither
                     // kLbInitStorage nor kLbAddString may be sent, while redrawing is still
                     // switched off and on again.
                     ReplaceListNames(kDialog, kTwoNames, 0, nullptr);
                     return 0;
                 },
                 {0, 0},
                 {Send(IDC_PLAYLIST, kWmSetRedraw, 0), Send(IDC_PLAYLIST, kLbGetCount),
                  Send(IDC_PLAYLIST, kWmSetRedraw, 1), {"redraw", IDC_PLAYLIST, 0, 0, 0}},
                 0},
        SeamCall{"Tick", [] { SetCheckBoxTicked(kDialog, IDC_LOOP, 1); return 0; }, {},
                 {Send(IDC_LOOP, kBmSetCheck, kBstChecked)}, 0},
        SeamCall{"Untick", [] { SetCheckBoxTicked(kDialog, IDC_RANDOM, 0); return 0; }, {},
                 {Send(IDC_RANDOM, kBmSetCheck, kBstUnchecked)}, 0},
        SeamCall{"Ticked", [] { return IsCheckBoxTicked(kDialog, IDC_AUTOPLAY); }, {kBstChecked},
                 {Send(IDC_AUTOPLAY, kBmGetCheck)}, 1},
        SeamCall{"Unticked", [] { return IsCheckBoxTicked(kDialog, IDC_AUTOPLAY); },
                 {kBstUnchecked}, {Send(IDC_AUTOPLAY, kBmGetCheck)}, 0},
        // BST_INDETERMINATE: only BST_CHECKED counts as ticked.
        SeamCall{"Indeterminate", [] { return IsCheckBoxTicked(kDialog, IDC_AUTOPLAY); }, {2},
                 {Send(IDC_AUTOPLAY, kBmGetCheck)}, 0},
        SeamCall{"StatusLine", [] { ShowStatusLine(kDialog, "Idle"); return 0; }, {},
                 {{"text", IDC_STATUS, 0, 0, 0}}, 0},
        SeamCall{"Timer", [] { StartDialogTimer(kDialog, 200); return 0; }, {},
                 {{"timer", 0, 0, 0, 200}}, 0},
        SeamCall{"Close", [] { return Done(CloseDialog); }, {}, {{"end", 0, 0, 0, 1}}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Control id, message and wParam of each item message, in order.
std::vector<std::tuple<int, uint32_t, uintptr_t>> SentItemMessages() {
    std::vector<std::tuple<int, uint32_t, uintptr_t>> sent;
    for (const WindowCall& call : Recorder().calls) {
        // lParam is left out because it can be an address inside the playlist or a local buffer,
        // which the test cannot know beforehand. Redraw, text, timer and end calls are skipped, so
        // tests check those in Recorder().calls.
        if (call.call == "send") sent.emplace_back(call.controlId, call.message, call.wParam);
    }
    return sent;
}

// The dialog logic over the Windows side: opening, a tick that fills the list, Play and closing
// send the messages of the Windows program, in its order.
TEST(DialogLogicOverWindowsMessages, SendsTheMessagesInTheProgramsOrder) {
    // The player state and the playlist are globals shared with other tests in the same program,
    // so both are emptied before the option flags are set.
    ResetPlayerState();
    ClearPlaylist();
    Recorder() = {};
    g_autoPlay = 1;
    g_random = 0;
    g_loop = 1;
    InitializeMainDialog(kDialog);
    using Sent = std::vector<std::tuple<int, uint32_t, uintptr_t>>;
    EXPECT_EQ(SentItemMessages(), (Sent{{IDC_AUTOPLAY, kBmSetCheck, 1},
                                        {IDC_RANDOM, kBmSetCheck, 0},
                                        {IDC_LOOP, kBmSetCheck, 1}}));
    // The timer is not an item message, so it is checked apart: it must be the last call of the
    // opening, after the boxes are set, with a period of 200 ms.
    EXPECT_EQ(Recorder().calls.back(), (WindowCall{"timer", 0, 0, 0, 200}));

    Recorder() = {};
    AppendEntry(MakePlaylistEntry("/m/b.mp3"));
    AppendEntry(MakePlaylistEntry("/m/a.mp3"));
    // The flag that the File-menu commands raise after changing the playlist; here the test raises
    // it by hand for the tick to act on.
    g_listChanged = 1;
    g_statusShown = 1;
    Recorder().answers = {0, 2};  // two rows to remove first
    HandleTimerTick(kDialog);
    // The names in playlist order, each sorted in by the list box, while it does not redraw.
    EXPECT_EQ(SentItemMessages(), (Sent{{IDC_PLAYLIST, kWmSetRedraw, 0},
                                        {IDC_PLAYLIST, kLbGetCount, 0},
                                        {IDC_PLAYLIST, kLbDeleteString, 1},
                                        {IDC_PLAYLIST, kLbDeleteString, 0},
                                        {IDC_PLAYLIST, kLbInitStorage, 2},
                                        {IDC_PLAYLIST, kLbAddString, 0},
                                        {IDC_PLAYLIST, kLbAddString, 0},
                                        {IDC_PLAYLIST, kWmSetRedraw, 1}}));
    // Counts over all calls, not only item messages: 0 is redraw off, 1 the count, 2 and 3 the
    // deletions, 4 the storage, so 5 and 6 are the two names. The pointers are read while the
    // playlist is still unchanged since the tick.
    EXPECT_EQ(reinterpret_cast<const char*>(Recorder().calls[5].lParam), std::string("b.mp3"));
    EXPECT_EQ(reinterpret_cast<const char*>(Recorder().calls[6].lParam), std::string("a.mp3"));

    // Play and Remove File ask for the one selected row, not every row's selection.
    Recorder() = {};
    Recorder().answers = {1, 5};  // the second row selected, its text 5 bytes
    Recorder().rowText = "b.mp3";
    HandleMainDialogCommand(kDialog, ID_PLAY);
    EXPECT_EQ(SentItemMessages(),
              (Sent{{IDC_PLAYLIST, kLbGetCurSel, 0}, {IDC_PLAYLIST, kLbGetText, 1}}));
    // Row 1 of the sorted list box is b.mp3, but b.mp3 was appended first and is entry 0. The
    // index must come from the row's text; taking the row number would give 1.
    EXPECT_EQ(g_currentIndex, 0u);
    EXPECT_EQ(g_playRequest.load(), 1);

    Recorder() = {};
    Recorder().answers = {0, 5};  // the first row selected
    Recorder().rowText = "a.mp3";
    HandleMainDialogCommand(kDialog, ID_REMOVEFILE);
    EXPECT_EQ(SentItemMessages(), (Sent{{IDC_PLAYLIST, kLbGetCurSel, 0},
                                        {IDC_PLAYLIST, kLbGetText, 0},
                                        {IDC_PLAYLIST, kLbDeleteString, 0}}));
    // The two numberings cross again: a.mp3 is row 0 but entry 1. The row number goes into
    // kLbDeleteString, while the entry found by name is erased, so b.mp3 must be the one left.
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_STREQ(EntryAt(0).name, "b.mp3");

    Recorder() = {};
    // Handed out in the order the boxes are asked: loop unticked, Auto Play ticked, random ticked.
    // Loop was 1 and random 0 since the opening, so both must change to pass.
    Recorder().answers = {kBstUnchecked, kBstChecked, kBstChecked};
    CloseMainDialog(kDialog);
    EXPECT_EQ(SentItemMessages(), (Sent{{IDC_LOOP, kBmGetCheck, 0},
                                        {IDC_AUTOPLAY, kBmGetCheck, 0},
                                        {IDC_RANDOM, kBmGetCheck, 0}}));
    // The dialog may end only after the three boxes are read, because its controls go away with
    // it.
    EXPECT_EQ(Recorder().calls.back(), (WindowCall{"end", 0, 0, 0, 1}));
    EXPECT_EQ(g_loop, 0);
    EXPECT_EQ(g_autoPlay, 1);
    EXPECT_EQ(g_random, 1);
    // Leaves no entry or player state behind for tests that run later in the same program.
    ClearPlaylist();
    ResetPlayerState();
}

}  // namespace
}  // namespace talvero::testing
