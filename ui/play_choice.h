// What the desktop's Play control and media keys start while the player is stopped. The window's
// Play plays the selected row only; a media key is pressed without looking at the window, most
// often to resume what was playing, and the player has no pause: resuming plays that track again
// from its start.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"

namespace talvero {

enum class TrackKind {
    Nothing,     // the playlist is empty and no file was opened on its own
    Entry,       // the playlist entry named by TrackChoice::entry
    OpenedFile,  // the file opened on its own (Open File), which the now-playing path still names
};

struct TrackChoice {
    TrackKind kind = TrackKind::Nothing;
    uint32_t entry = 0;
};

// The track that played last, when it can play again: the current entry, or the file opened on
// its own; otherwise the first entry in playlist order. Reads no control, so the desktop can be
// told cheaply whether Play would do anything.
TrackChoice ChooseTrackToResume();
// The entry of the selected row when one is selected, otherwise ChooseTrackToResume().
TrackChoice ChooseTrackToPlay(platform::DialogHandle dialog);
// Starts ChooseTrackToPlay's track as the window's commands start it: an entry so that Auto Play
// goes on from it, the opened file with nothing to follow it. False when there is nothing to play.
bool PlayChosenTrack(platform::DialogHandle dialog);

}  // namespace talvero
