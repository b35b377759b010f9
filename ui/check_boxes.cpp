#include "ui/check_boxes.h"

namespace talvero {

void SetCheckBoxFromFlag(platform::DialogHandle dialog, int controlId, int32_t flag) {
    uintptr_t state = flag != 0 ? platform::kBstChecked : platform::kBstUnchecked;
    platform::SendDialogItemMessage(dialog, controlId, platform::kBmSetCheck, state, 0);
}

int32_t ReadCheckBox(platform::DialogHandle dialog, int controlId) {
    intptr_t state =
        platform::SendDialogItemMessage(dialog, controlId, platform::kBmGetCheck, 0, 0);
    return state == platform::kBstChecked ? 1 : 0;
}

}  // namespace talvero
