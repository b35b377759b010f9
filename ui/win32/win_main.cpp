// The program's entry: restores the settings and the playlist, creates the hidden owner window
// and the player thread, runs the main dialog, and writes both files back when it has closed.
#include <windows.h>

#include <cstdint>

#include "engine/play_requests.h"
#include "engine/player_state.h"
#include "engine/player_thread.h"
#include "engine/ring_buffer.h"
#include "ui/main_dialog.h"
#include "ui/start_folder_files.h"
#include "ui/win32/main_dialog_proc.h"
#include "ui/win32/owner_window.h"

namespace talvero {
namespace {

constexpr char kOwnerWindowTitle[] = "TALVERO Media Player";
// Bounded, so that a stuck sound driver cannot keep the program from ending.
constexpr uint32_t kPlayerRestLimitInMs = 2000;

#if defined(_M_IX86) || defined(__i386__)
static_assert(sizeof(WNDCLASSEXA) == 48);
#endif

DWORD WINAPI RunPlayerThread(LPVOID) {
    PlayerThreadProc();
    return 0;
}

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

    DWORD playerThreadId = 0;
    HANDLE playerThread = CreateThread(nullptr, 0, RunPlayerThread, nullptr, 0, &playerThreadId);

    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), owner, MainDialogProc, 0);

    // The process's exit frees what the player thread may still be using (the sample queues
    // among it), so the thread is brought to rest first. The sound device is then released
    // before the process ends, so that DirectSound shuts its mixer down in order: under Wine,
    // ending the process with the device still open crashed it now and then (a segmentation
    // fault in about one exit in thirteen). The device belongs to the player thread, so only
    // once that thread is at rest, which it then stays.
    if (BringPlayerToRest(kPlayerRestLimitInMs)) CloseSoundDevice();
    if (playerThread != nullptr) CloseHandle(playerThread);
    // Back in the start folder, which the file choosers may have left: the files belong where
    // they were read.
    SaveStartFolderFiles(playlistLoadedWhole);
    DestroyWindow(owner);
    UnregisterClassA(kOwnerWindowClass, ownerClass.hInstance);
    return 0;
}
