// The three option check boxes. While the dialog runs, the boxes themselves hold the live
// options; g_loop, g_autoPlay and g_random catch up whenever the boxes are read.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"

namespace talvero {

void SetCheckBoxFromFlag(platform::DialogHandle dialog, int checkBoxId, int32_t flag);
// 1 when the box is ticked, else 0.
int32_t ReadCheckBox(platform::DialogHandle dialog, int checkBoxId);

}  // namespace talvero
