// Skipping to the next or the previous playlist entry, which the desktop's player controls and
// media keys ask for. Each starts its entry as Play does, so Auto Play goes on from there.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"

namespace talvero {

// Starts the entry as Play does: it becomes the current entry and Auto Play goes on from it.
void PlayEntry(uint32_t index);
// The entry Auto Play would take after the current one: the "Random" box decides between the
// next in playlist order and a random pick. Nothing when the playlist is empty.
void PlayNextEntry(platform::DialogHandle dialog);
// The entry before the current one in playlist order. Nothing when the playlist is empty.
void PlayPreviousEntry();

}  // namespace talvero
