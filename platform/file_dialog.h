// File-chooser seam: asks the user for one file to open. Each chooser opens in the folder of the
// file chosen last. On Windows the system's dialog gets there by making the chosen file's folder
// the process's current folder; the Linux program leaves its current folder alone.
#pragma once

#include <cstdint>

#include "platform/dialog_controls.h"

namespace talvero::platform {

// One entry of the chooser's list of kinds of file: "Mp3 File" with "*.mp3".
struct FileKind {
    const char* name;
    const char* pattern;
};

struct FileChoiceRequest {
    DialogHandle owner;  // the dialog the chooser belongs to
    const FileKind* kinds;
    uint32_t kindCount;
    uint32_t firstKind;  // index into kinds of the kind offered when the chooser opens
    int32_t mustExist;   // 1: only an existing file can be chosen
    // Receives the chosen path and its terminator; a longer path fails the choice.
    char* path;
    uint32_t pathCapacity;  // in bytes, the terminator included
};

// 1 when the user chose a file (its path is in request.path); 0 on cancel or failure.
int ChooseFileToOpen(const FileChoiceRequest& request);

}  // namespace talvero::platform
