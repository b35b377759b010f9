// Control and inspection of the in-memory dialog controls, for tests.
//
// The controls behave like the main dialog's real ones: a single-selection list box that keeps its
// items sorted case-insensitively (as a list box with LBS_SORT does), check boxes that hold
// BST_CHECKED or BST_UNCHECKED, and static texts. Timers and the end of the dialog are recorded.
// One dialog exists; the handle passed in is recorded but does not select anything.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_controls.h"

namespace talvero::sim {

struct TimerRecord {
    platform::DialogHandle dialog;
    uintptr_t timerId;
    uint32_t periodInMs;
};

struct EndDialogRecord {
    platform::DialogHandle dialog;
    intptr_t result;
};

// Empties the list box, unchecks every check box, forgets texts, timers, the end of the dialog
// and the message count.
void ResetDialog();

// The list box items in list-box order.
std::vector<std::string> ListBoxItems();
// Selects the item at a list-box index, as a click does; any other selection goes. -1 clears it.
void SelectListBoxItem(int index);
// The selected item's index, or -1.
int SelectedListBoxItem();

// Sets a check box as the program would; ClickCheckBox toggles it as the user's click does.
void SetCheckBox(int controlId, bool checked);
void ClickCheckBox(int controlId);
bool IsCheckBoxChecked(int controlId);

// The text last set on a control, or nothing when none has been set since the reset.
std::optional<std::string> DialogItemText(int controlId);
// How many times SetDialogItemText has been called since the reset.
int DialogItemTextWrites();
// Runs inside every SetDialogItemText, before the text lands: a test can act there as another
// thread would while the text is being written.
void SetTextWriteHook(std::function<void()> hook);

// Messages sent with SendDialogItemMessage since the reset.
int SentMessageCount();

std::vector<TimerRecord> Timers();
std::optional<EndDialogRecord> EndedDialog();

}  // namespace talvero::sim
