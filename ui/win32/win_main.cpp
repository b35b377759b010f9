// The program's entry: restores the settings and the playlist, creates the hidden owner window
// and the player thread, runs the main dialog, and writes both files back when it has closed.
#include <windows.h>

#include <cstdint>

#include "engine/player_state.h"
#include "engine/player_thread_runner.h"
#include "platform/process_end.h"
#include "ui/main_dialog.h"
#include "ui/start_folder_files.h"
#include "ui/win32/main_dialog_proc.h"
#include "ui/win32/owner_window.h"

namespace talvero {

namespace {

constexpr char kOwnerWindowTitle[] = "TALVERO Media Player";

#if defined(_M_IX86) || defined(__i386__)
static_assert(sizeof(WNDCLASSEXA) == 48);
#endif

}  // namespace
}  // namespace talvero

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    using namespace talvero;

    int playlistLoadedWhole = LoadStartFolderFiles();

    WNDCLASSEXA ownerClass{};
    ownerClass.cbSize = sizeof(WNDCLASSEXA);
    ownerClass.style = CS_CLASSDC;
    ownerClass.lpfnWndProc = OwnerWindowProc;
    ownerClass.hInstance = GetModuleHandleA(nullptr);
    ownerClass.lpszClassName = kOwnerWindowClass;
    RegisterClassExA(&ownerClass);

    HWND owner = CreateWindowExA(0, kOwnerWindowClass, kOwnerWindowTitle, WS_BORDER, 100, 100, 600,
                                 308, GetDesktopWindow(), nullptr, ownerClass.hInstance, nullptr);
    // Written before the player thread exists, which reads it without a lock.
    g_ownerWindow = owner;
    ShowWindow(owner, SW_HIDE);
    UpdateWindow(owner);

    PlayerThreadRunner player;

    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), owner, MainDialogProc, 0);

    // The dialog has stored its check boxes and posted a stop. The files are saved (back in the
    // start folder, which the file choosers may have left) before the wait for the player. A
    // player that does not come to rest (a read from a network share that stopped answering, a
    // sound driver that does not return) still owns the device and the sample queues: the
    // process then ends here, before any destructor could release them. At rest, the device is
    // closed before the process ends, so that DirectSound shuts its mixer down in order (under
    // Wine, ending with the device open crashed now and then).
    auto saveFiles = [playlistLoadedWhole] { SaveStartFolderFiles(playlistLoadedWhole); };
    if (!player.EndAfterSaving(saveFiles)) platform::EndProcessAtOnce(0);
    DestroyWindow(owner);
    UnregisterClassA(kOwnerWindowClass, ownerClass.hInstance);
    return 0;
}
