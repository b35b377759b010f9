// Initialisation, closing and the command table of the main dialog.
#include "ui/main_dialog.h"

#include "engine/player_control.h"
#include "engine/player_state.h"
#include "ui/check_boxes.h"
#include "ui/dialog_commands.h"
#include "ui/file_commands.h"
#include "ui/window_state.h"

namespace talvero {

namespace {
constexpr uint32_t kTickPeriodInMs = 200;
constexpr int kTrue = 1;
constexpr int kFalse = 0;
}  // namespace

int InitializeMainDialog(platform::DialogHandle dialog) {
    SetCheckBoxFromFlag(dialog, IDC_AUTOPLAY, g_autoPlay);
    SetCheckBoxFromFlag(dialog, IDC_RANDOM, g_random);
    SetCheckBoxFromFlag(dialog, IDC_LOOP, g_loop);
    // Never killed: it ends with the dialog.
    platform::StartDialogTimer(dialog, kTickPeriodInMs);
    return kTrue;
}

int CloseMainDialog(platform::DialogHandle dialog) {
    g_loop = ReadCheckBox(dialog, IDC_LOOP);
    g_autoPlay = ReadCheckBox(dialog, IDC_AUTOPLAY);
    g_random = ReadCheckBox(dialog, IDC_RANDOM);
    g_player.RequestStop();
    platform::CloseDialog(dialog);
    return kTrue;
}

// The whole word is matched, notification code included, so only menu items and button
// clicks (code 0) act; list box notifications and check box clicks match nothing.
int HandleMainDialogCommand(platform::DialogHandle dialog, uintptr_t command) {
    switch (command) {
        case kEnterKeyCommand:
            return kTrue;
        case IDC_VOLUMEUP:
            VolumeUp();
            return kFalse;
        case IDC_VOLUMEDOWN:
            VolumeDown();
            return kFalse;
        case ID_PLAY:
            PlaySelectedEntry(dialog);
            return kFalse;
        case ID_OPENFILE:
            OpenFileCommand(dialog);
            return kFalse;
        case ID_OPENLIST:
            OpenListCommand(dialog);
            return kFalse;
        case ID_QUIT:
            return CloseMainDialog(dialog);
        case ID_ADDFILE:
            AddFileCommand(dialog);
            return kFalse;
        case ID_ADDPATH:
            AddPathCommand(dialog);
            return kFalse;
        case ID_STOP:
            StopPlayback();
            return kFalse;
        case ID_REMOVEFILE:
            RemoveSelectedFile(dialog);
            return kFalse;
        case ID_REMOVELIST:
            RemoveWholeList(dialog);
            return kFalse;
        default:
            return kFalse;
    }
}

}  // namespace talvero
