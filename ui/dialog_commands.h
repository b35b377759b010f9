// The main dialog's menu commands that act on the playlist and the player, and its volume
// buttons. The File-menu commands that ask for a file are beside them, in ui/file_commands.h.
#pragma once

#include "platform/dialog_controls.h"

namespace talvero {

constexpr int32_t kVolumeStepInHundredthsDb = 1000;
constexpr int32_t kFullVolumeInHundredthsDb = 0;
constexpr int32_t kSilenceInHundredthsDb = -10000;

void VolumeUp();
void VolumeDown();
// The volume both buttons end in: stored as the setting and posted to the player.
void SetVolume(int32_t volumeInHundredthsDb);
// Plays the entry behind the selected list box item.
void PlaySelectedEntry(platform::DialogHandle dialog);
void StopPlayback();
// Erases the entry behind the selected item and deletes the item.
void RemoveSelectedFile(platform::DialogHandle dialog);
void RemoveWholeList(platform::DialogHandle dialog);

}  // namespace talvero
