// GetOpenFileNameA behind the file-chooser seam.
// commdlg.h builds on windows.h.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include <cstddef>

#include "platform/file_dialog.h"

namespace talvero::platform {

// The structure is passed in its original form, without the fields that later systems append:
// 76 bytes on 32-bit Windows, the same fields with wider pointers on 64-bit Windows. This is
// OPENFILENAME_SIZE_VERSION_400A, whose macro form cannot be evaluated at compile time.
constexpr DWORD kOpenFileNameSize =
    offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(OPENFILENAMEA::lpTemplateName);
#if defined(_M_IX86) || defined(__i386__)
static_assert(kOpenFileNameSize == 76);
#endif
static_assert(kOfnFileMustExist == OFN_FILEMUSTEXIST);

int GetOpenFileNameFor(OpenFileRequest& request) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = kOpenFileNameSize;
    dialog.hwndOwner = static_cast<HWND>(request.owner);
    dialog.lpstrFilter = request.filter;
    dialog.nFilterIndex = request.filterIndex;
    dialog.lpstrFile = request.file;
    dialog.nMaxFile = request.maxFile;
    dialog.Flags = request.flags;
    return GetOpenFileNameA(&dialog) ? 1 : 0;
}

}  // namespace talvero::platform
