// In-memory dialog controls behind the dialog-control seam. Used from the user-interface thread
// (the test's own thread) only, so nothing here is locked.
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/dialog_controls.h"
#include "platform/list_box_order.h"
#include "platform/sim/sim_dialog.h"

namespace talvero::sim {
namespace {

struct ListBoxItem {
    std::string text;
    bool selected = false;  // travels with the item when others are inserted or deleted
};

struct Dialog {
    std::vector<ListBoxItem> listBox;
    std::map<int, intptr_t> checkStates;
    std::map<int, std::string> texts;
    int textWrites = 0;
    std::function<void()> textWriteHook;
    int messages = 0;
    std::vector<TimerRecord> timers;
    std::optional<EndDialogRecord> ended;
};

Dialog& TheDialog() {
    static Dialog dialog;
    return dialog;
}

bool IsValidIndex(const Dialog& d, uintptr_t index) {
    return index < d.listBox.size();
}

intptr_t AddString(Dialog& d, const char* text) {
    std::string item(text);
    int index = platform::ListBoxInsertionIndex(
        item, static_cast<int>(d.listBox.size()),
        [&d](int i) { return std::string_view(d.listBox[i].text); });
    d.listBox.insert(d.listBox.begin() + index, ListBoxItem{item, false});
    return index;
}

intptr_t DeleteString(Dialog& d, uintptr_t index) {
    if (!IsValidIndex(d, index)) return platform::kLbErr;
    d.listBox.erase(d.listBox.begin() + static_cast<ptrdiff_t>(index));
    return static_cast<intptr_t>(d.listBox.size());
}

// LB_GETTEXT trusts the caller's buffer to hold the text and its terminator, as Windows does.
intptr_t GetText(const Dialog& d, uintptr_t index, char* buffer) {
    if (!IsValidIndex(d, index)) return platform::kLbErr;
    const std::string& text = d.listBox[index].text;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<intptr_t>(text.size());
}

}  // namespace

void ResetDialog() {
    TheDialog() = Dialog{};
}

std::vector<std::string> ListBoxItems() {
    std::vector<std::string> items;
    for (const ListBoxItem& item : TheDialog().listBox)
        items.push_back(item.text);
    return items;
}

void SelectListBoxItem(int index) {
    Dialog& d = TheDialog();
    for (size_t i = 0; i < d.listBox.size(); i++) {
        d.listBox[i].selected = (static_cast<int>(i) == index);
    }
}

int SelectedListBoxItem() {
    const Dialog& d = TheDialog();
    for (size_t i = 0; i < d.listBox.size(); i++) {
        if (d.listBox[i].selected) return static_cast<int>(i);
    }
    return -1;
}

void SetCheckBox(int controlId, bool checked) {
    TheDialog().checkStates[controlId] = checked ? platform::kBstChecked : platform::kBstUnchecked;
}

void ClickCheckBox(int controlId) {
    SetCheckBox(controlId, !IsCheckBoxChecked(controlId));
}

bool IsCheckBoxChecked(int controlId) {
    const Dialog& d = TheDialog();
    auto found = d.checkStates.find(controlId);
    return found != d.checkStates.end() && found->second == platform::kBstChecked;
}

std::optional<std::string> DialogItemText(int controlId) {
    const Dialog& d = TheDialog();
    auto found = d.texts.find(controlId);
    if (found == d.texts.end()) return std::nullopt;
    return found->second;
}

int DialogItemTextWrites() {
    return TheDialog().textWrites;
}

void SetTextWriteHook(std::function<void()> hook) {
    TheDialog().textWriteHook = std::move(hook);
}

int SentMessageCount() {
    return TheDialog().messages;
}

std::vector<TimerRecord> Timers() {
    return TheDialog().timers;
}

std::optional<EndDialogRecord> EndedDialog() {
    return TheDialog().ended;
}

}  // namespace talvero::sim

namespace talvero::platform {

intptr_t SendDialogItemMessage(DialogHandle, int controlId, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
    sim::Dialog& d = sim::TheDialog();
    d.messages++;
    switch (message) {
        case kBmSetCheck:
            d.checkStates[controlId] = static_cast<intptr_t>(wParam);
            return 0;
        case kBmGetCheck: {
            auto found = d.checkStates.find(controlId);
            return found == d.checkStates.end() ? kBstUnchecked : found->second;
        }
        case kLbAddString:
            return sim::AddString(d, reinterpret_cast<const char*>(lParam));
        case kLbDeleteString:
            return sim::DeleteString(d, wParam);
        case kLbGetCount:
            return static_cast<intptr_t>(d.listBox.size());
        case kLbGetText:
            return sim::GetText(d, wParam, reinterpret_cast<char*>(lParam));
        case kLbGetSel:
            if (!sim::IsValidIndex(d, wParam)) return kLbErr;
            return d.listBox[wParam].selected ? 1 : 0;
        default:
            return 0;
    }
}

int SetDialogItemText(DialogHandle, int controlId, const char* text) {
    sim::Dialog& d = sim::TheDialog();
    if (d.textWriteHook) d.textWriteHook();
    d.texts[controlId] = text;
    d.textWrites++;
    return 1;
}

uintptr_t SetDialogTimer(DialogHandle dialog, uintptr_t timerId, uint32_t periodInMs) {
    sim::TheDialog().timers.push_back({dialog, timerId, periodInMs});
    // SetTimer on a window returns a nonzero value on success.
    return timerId == 0 ? 1 : timerId;
}

int EndDialogWith(DialogHandle dialog, intptr_t result) {
    sim::TheDialog().ended = sim::EndDialogRecord{dialog, result};
    return 1;
}

}  // namespace talvero::platform
