// GetOpenFileNameA behind the file-chooser seam.
// commdlg.h builds on windows.h.
// clang-format off
#include <windows.h>
#include <commdlg.h>
// clang-format on

#include <cstddef>
#include <cstring>

#include "platform/file_dialog.h"
#include "platform/win32/open_file_fields.h"

namespace talvero::platform {

// The structure is passed in its original form, without the fields that later systems append:
// 76 bytes on 32-bit Windows, the same fields with wider pointers on 64-bit Windows. This is
// OPENFILENAME_SIZE_VERSION_400A, whose macro form cannot be evaluated at compile time.
constexpr DWORD kOpenFileNameSize =
    offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(OPENFILENAMEA::lpTemplateName);
#if defined(_M_IX86) || defined(__i386__)
static_assert(kOpenFileNameSize == 76);
#endif
static_assert(win32::kOfnFileMustExist == OFN_FILEMUSTEXIST);

int ChooseFileToOpen(const FileChoiceRequest& request) {
    win32::OpenFileFields fields = win32::MakeOpenFileFields(request);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = kOpenFileNameSize;
    dialog.hwndOwner = static_cast<HWND>(request.owner);
    dialog.lpstrFilter = fields.filter.c_str();
    dialog.nFilterIndex = fields.filterIndex;
    dialog.lpstrFile = request.path;
    dialog.nMaxFile = fields.maxFile;
    dialog.Flags = fields.flags;
    return GetOpenFileNameA(&dialog) ? 1 : 0;
}

}  // namespace talvero::platform
