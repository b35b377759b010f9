// Control and inspection of the in-memory dialog controls, for tests.
//
// The controls behave like the main dialog's real ones: a single-selection list box that keeps
// its rows in the order the player hands in with the names, check boxes, and the status line. The
// timer and the closing of the dialog are recorded. One dialog exists; the handle passed in is
// recorded but does not select anything.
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
    uint32_t periodInMs;
};

// Empties the list box, unticks every check box, forgets the status line, the timers, the
// closing and the call count.
void ResetDialog();

// The list box rows in list-box order.
std::vector<std::string> ListBoxItems();
// Selects the row at a list-box index, as a click does; any other selection goes. -1 clears it.
void SelectListBoxItem(int index);
// The selected row's index, or -1.
int SelectedListBoxItem();

// Sets a check box as the program would; ClickCheckBox toggles it as the user's click does.
void SetCheckBox(int controlId, bool checked);
void ClickCheckBox(int controlId);
bool IsCheckBoxChecked(int controlId);

// The status line last shown, or nothing when none has been shown since the reset.
std::optional<std::string> StatusLine();
// How many times the status line has been written since the reset.
int StatusLineWrites();
// Runs inside every status line write, before the text lands: a test can act there as another
// thread would while the line is being written.
void SetStatusLineWriteHook(std::function<void()> hook);

// Calls into the list box and the check boxes since the reset.
int ControlCallCount();

std::vector<TimerRecord> Timers();
// The dialog that was closed, or nothing while it is open.
std::optional<platform::DialogHandle> ClosedDialog();

}  // namespace talvero::sim
