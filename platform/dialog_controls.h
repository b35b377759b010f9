// Dialog-control seam: the main dialog's own controls, in the player's terms. The playlist list
// box keeps its rows sorted, so a row's position says nothing about which playlist entry it
// shows; rows are counted from 0 in the list box's order. The order is the player's: it comes in
// with every call that adds names, and a list box that does not sort by itself places the names
// by it.
//
// Each window system says these its own way: win32 with the dialog's item messages (its list
// box sorts by itself and keeps its own order), qt with the window's widgets, sim with in-memory
// controls for the tests. All of them are called on the user-interface thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_sizes.h"

namespace talvero::platform {

// The dialog the controls belong to: the window itself on Windows, the window's controls in the
// Linux program.
using DialogHandle = void*;

// A row's text with its terminator fits in this many bytes: the longest display name.
constexpr int kListRowTextBytes = kNameBytes;

// The list box's order: true when a row of text a stands before one of text b. A new name goes
// after the rows it does not stand before, so equal names keep the order they came in.
using ListNameOrder = bool (*)(std::string_view a, std::string_view b);

// The playlist list box.
void AddListName(DialogHandle dialog, const char* name, ListNameOrder order);
// Empties the list box and adds the names, each placed as AddListName places it; no row is
// selected afterwards. One call, so that a list box can take a whole list at once: sorted once
// instead of placing every name among those already there, or filled without being redrawn for
// each name.
void ReplaceListNames(DialogHandle dialog, const char* const* names, int count,
                      ListNameOrder order);
// 0 when the list box cannot say.
int ListRowCount(DialogHandle dialog);
// 1 when the row is selected; 0 when not, or when there is no such row.
int IsListRowSelected(DialogHandle dialog, int row);
// The selected row of the single-selection list box, or -1 when none is.
int SelectedListRow(DialogHandle dialog);
// Copies the row's text and its terminator into text (kListRowTextBytes bytes). 1, or 0 when
// there is no such row.
int GetListRowText(DialogHandle dialog, int row, char* text);
// The rows after it move up by one.
void RemoveListRow(DialogHandle dialog, int row);
void RemoveAllListRows(DialogHandle dialog);

// The option check boxes (IDC_LOOP, IDC_AUTOPLAY, IDC_RANDOM), by their control id.
void SetCheckBoxTicked(DialogHandle dialog, int checkBoxId, int ticked);
// 1 when ticked, else 0.
int IsCheckBoxTicked(DialogHandle dialog, int checkBoxId);

// The one-line status text under the list.
void ShowStatusLine(DialogHandle dialog, const char* text);
// The window calls the timer tick every periodInMs from now on, for as long as it is open.
void StartDialogTimer(DialogHandle dialog, uint32_t periodInMs);
// Ends the dialog: the window goes and its modal run returns.
void CloseDialog(DialogHandle dialog);

}  // namespace talvero::platform
