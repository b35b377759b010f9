// A small Windows helper for the end-to-end scripts, run under Wine beside the program:
//   main_dialog_probe wait    exits 0 once the main dialog is on the screen (1 after 60 s)
//   main_dialog_probe close   closes the main dialog as its close box does, with WM_CLOSE
#include <windows.h>

#include <cstring>

namespace {

constexpr char kDialogClass[] = "#32770";  // the system's dialog class
constexpr char kDialogTitle[] = "TALVERO Media Player";
constexpr int kWaitInMs = 60000;
constexpr int kPollInMs = 100;

HWND FindVisibleMainDialog() {
    HWND dialog = FindWindowA(kDialogClass, kDialogTitle);
    return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "wait") != 0 && std::strcmp(argv[1], "close") != 0)) {
        return 2;
    }
    for (int waited = 0; waited < kWaitInMs; waited += kPollInMs) {
        if (HWND dialog = FindVisibleMainDialog()) {
            if (std::strcmp(argv[1], "close") == 0) PostMessageA(dialog, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(kPollInMs);
    }
    return 1;
}
