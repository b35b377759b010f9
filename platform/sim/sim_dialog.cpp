// In-memory dialog controls behind the dialog-control seam. Used from the user-interface thread
// (the test's own thread) only, so nothing here is locked.
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/dialog_controls.h"
#include "platform/list_placement.h"
#include "platform/sim/sim_dialog.h"

namespace talvero::sim {
namespace {

// Keeps one in-memory dialog and serves it from two sides: the sim functions let a test set up and
// inspect it, and the platform functions are what the program calls. Both sides reach the same
// state through TheDialog, so a tick set by one is seen by the other. Program calls on the list
// box and the check boxes pass through CountedCall and raise controlCalls; status line, timer and
// closing calls do not.
struct ListBoxRow {
    std::string text;
    bool selected = false;  // travels with the row when others are inserted or removed
};

struct Dialog {
    std::vector<ListBoxRow> listBox;
    // Holds only the boxes that were set at some time; an id without an entry counts as unticked.
    std::map<int, bool> ticked;
    std::optional<std::string> statusLine;
    int statusLineWrites = 0;
    std::function<void()> statusLineWriteHook;
    int controlCalls = 0;
    std::vector<TimerRecord> timers;
    std::optional<platform::DialogHandle> closed;
};

Dialog& TheDialog() {
    static Dialog dialog;
    return dialog;
}

// Counts a call into the list box or a check box and gives the dialog.
Dialog& CountedCall() {
    Dialog& d = TheDialog();
    d.controlCalls++;
    return d;
}

// With two rows, 0 and 1 pass while -1 and 2 fail. Callers check this before they index or erase.
bool IsRow(const Dialog& d, int row) {
    return row >= 0 && static_cast<size_t>(row) < d.listBox.size();
}

}  // namespace

// Assigning a fresh Dialog also drops the status line hook and the count of writes, so a hook must
// be set after the reset.
void ResetDialog() {
    TheDialog() = Dialog{};
}

std::vector<std::string> ListBoxItems() {
    std::vector<std::string> items;
    for (const ListBoxRow& row : TheDialog().listBox)
        items.push_back(row.text);
    return items;
}

// Writing every row's flag in one pass keeps at most one row selected. An index that matches no
// row, such as -1, clears the selection.
void SelectListBoxItem(int index) {
    Dialog& d = TheDialog();
    for (size_t i = 0; i < d.listBox.size(); i++) {
        d.listBox[i].selected = (static_cast<int>(i) == index);
    }
}

// The index is searched for on each call and not stored, so it stays right when rows move: with
// row 1 selected, an insertion at row 0 makes the answer 2.
int SelectedListBoxItem() {
    const Dialog& d = TheDialog();
    for (size_t i = 0; i < d.listBox.size(); i++) {
        if (d.listBox[i].selected) return static_cast<int>(i);
    }
    return -1;
}

void SetCheckBox(int controlId, bool checked) {
    TheDialog().ticked[controlId] = checked;
}

void ClickCheckBox(int controlId) {
    SetCheckBox(controlId, !IsCheckBoxChecked(controlId));
}

bool IsCheckBoxChecked(int controlId) {
    const Dialog& d = TheDialog();
    // Uses find and not operator[], so asking about an unknown id adds no entry.
    auto found = d.ticked.find(controlId);
    return found != d.ticked.end() && found->second;
}

std::optional<std::string> StatusLine() {
    return TheDialog().statusLine;
}

int StatusLineWrites() {
    return TheDialog().statusLineWrites;
}

void SetStatusLineWriteHook(std::function<void()> hook) {
    TheDialog().statusLineWriteHook = std::move(hook);
}

int ControlCallCount() {
    return TheDialog().controlCalls;
}

std::vector<TimerRecord> Timers() {
    return TheDialog().timers;
}

std::optional<platform::DialogHandle> ClosedDialog() {
    return TheDialog().closed;
}

}  // namespace talvero::sim

namespace talvero::platform {

void AddListName(DialogHandle, const char* name, ListNameOrder order) {
    sim::Dialog& d = sim::CountedCall();
    std::string text(name);
    // The row is worked out from the rows before the insertion; the callback's views into their
    // texts are used before insert can move them. The new row comes in unselected.
    int row = ListInsertionRow(text, static_cast<int>(d.listBox.size()), order,
                               [&d](int i) { return std::string_view(d.listBox[i].text); });
    d.listBox.insert(d.listBox.begin() + row, sim::ListBoxRow{text, false});
}

int ListRowCount(DialogHandle) {
    return static_cast<int>(sim::CountedCall().listBox.size());
}

int IsListRowSelected(DialogHandle, int row) {
    sim::Dialog& d = sim::CountedCall();
    return sim::IsRow(d, row) && d.listBox[row].selected ? 1 : 0;
}

int SelectedListRow(DialogHandle) {
    sim::CountedCall();
    // The call above is made only for its count; this lookup counts nothing itself.
    return sim::SelectedListBoxItem();
}

int GetListRowText(DialogHandle, int row, char* text) {
    sim::Dialog& d = sim::CountedCall();
    if (!sim::IsRow(d, row)) return 0;
    const std::string& rowText = d.listBox[row].text;
    // The caller's buffer must hold kListRowTextBytes bytes. A text of exactly that many
    // characters loses its last one to the terminator, and a row out of range leaves the buffer
    // untouched.
    size_t length = std::min(rowText.size(), static_cast<size_t>(kListRowTextBytes - 1));
    memcpy(text, rowText.data(), length);
    text[length] = '\0';
    return 1;
}

void RemoveListRow(DialogHandle, int row) {
    sim::Dialog& d = sim::CountedCall();
    // The selection flag goes with the row, so removing the selected row leaves none selected.
    if (sim::IsRow(d, row)) d.listBox.erase(d.listBox.begin() + row);
}

void RemoveAllListRows(DialogHandle) {
    sim::CountedCall().listBox.clear();
}

void ReplaceListNames(DialogHandle dialog, const char* const* names, int count,
                      ListNameOrder order) {
    // Built from the counted calls: replacing with three names adds four to controlCalls. The old
    // selection is lost even when the same names return.
    RemoveAllListRows(dialog);
    for (int i = 0; i < count; i++) {
        AddListName(dialog, names[i], order);
    }
}

void SetCheckBoxTicked(DialogHandle, int checkBoxId, int ticked) {
    sim::CountedCall().ticked[checkBoxId] = ticked != 0;
}

int IsCheckBoxTicked(DialogHandle, int checkBoxId) {
    sim::CountedCall();
    return sim::IsCheckBoxChecked(checkBoxId) ? 1 : 0;
}

void ShowStatusLine(DialogHandle, const char* text) {
    sim::Dialog& d = sim::TheDialog();
    // While the hook runs, StatusLine and StatusLineWrites still give the values from before this
    // write.
    if (d.statusLineWriteHook) d.statusLineWriteHook();
    d.statusLine = text;
    d.statusLineWrites++;
}

void StartDialogTimer(DialogHandle dialog, uint32_t periodInMs) {
    // Only a record is added and nothing ticks; a second start adds a second record.
    sim::TheDialog().timers.push_back({dialog, periodInMs});
}

void CloseDialog(DialogHandle dialog) {
    sim::TheDialog().closed = dialog;
}

}  // namespace talvero::platform
