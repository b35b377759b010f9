// The four File-menu commands that ask the user for a file (OpenFile, OpenList, Add File, Add
// Path), and the folder scan behind Add Path.
#pragma once

#include <cstdint>

#include "platform/file_dialog.h"

namespace talvero {

// What a command asks the chooser for: the kinds of file it offers (the first one selected when
// the chooser opens), and how long a chosen path may be with its terminator.
struct ChooserRequest {
    const platform::FileKind* kinds;
    uint32_t kindCount;
    uint32_t firstKind;
    int32_t capacity;
};

// Runs the system's open-file dialog and keeps its result.
class FileChooser {
  public:
    // The chosen path, or nullptr when the user cancelled or the dialog failed.
    const char* ChooseFile(void* ownerWindow, const ChooserRequest& request);
    const char* SplitName();
    const char* GetDirectoryPart();

    char path[1024];
    char namePart[1024];
    char directoryPart[1024];
};

// Each returns 1 when a file was chosen and acted upon, 0 when the dialog was cancelled.
int OpenFileCommand(void* ownerWindow);
int OpenListCommand(void* ownerWindow);
int AddFileCommand(void* ownerWindow);
int AddPathCommand(void* ownerWindow);

}  // namespace talvero
