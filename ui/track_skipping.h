// Skipping to the next or the previous playlist entry, which the desktop's player controls and
// media keys ask for. Each starts its entry as Play does, so Auto Play goes on from there.
#pragma once

#include "platform/dialog_controls.h"

namespace talvero {

// The entry Auto Play would take after the current one: the "Random" box decides between the
// next in playlist order and a random pick. Nothing when the playlist is empty.
void PlayNextEntry(platform::DialogHandle dialog);
// The entry before the current one in playlist order. Nothing when the playlist is empty.
void PlayPreviousEntry();

}  // namespace talvero
