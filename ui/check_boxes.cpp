/*
 * Translates between option flags and check boxes: any nonzero flag ticks, and reading gives
 * exactly 0 or 1.
 */
#include "ui/check_boxes.h"

namespace talvero {

void SetCheckBoxFromFlag(platform::DialogHandle dialog, int checkBoxId, int32_t flag) {
    platform::SetCheckBoxTicked(dialog, checkBoxId, flag != 0 ? 1 : 0);
}

int32_t ReadCheckBox(platform::DialogHandle dialog, int checkBoxId) {
    return platform::IsCheckBoxTicked(dialog, checkBoxId) ? 1 : 0;
}

}  // namespace talvero
