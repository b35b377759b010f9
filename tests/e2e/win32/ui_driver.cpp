// Drives the running program the way a user's clicks would, by messages to its windows. Runs
// under Wine beside the program, in the same session, for as long as a test needs it: it reads
// one action a line from standard input, its words separated by tabs, and answers each with its
// output lines and a last line "ok", or "fail" after a line that says why. Staying alive keeps
// the start of a new Wine process (a burst of work) away from the sound that is being recorded.
//
//   wait                 waits until the main dialog is on the screen
//   command ID           a menu command (WM_COMMAND with ID); prints "at <time>"
//   click ID...          clicks the buttons or check boxes with these ids in a row; prints
//                        "at <time>" of the first click
//   checks               prints the states of Loop, Auto Play and Random, e.g. "010"
//   status               prints the status line
//   items                prints the list box items, one a line, in list-box order
//   select NAME          selects the list box item NAME
//   choose ID TEXT...    a menu command that opens the open-file dialog, then for each TEXT
//                        types it into the dialog's file name box and presses "Open": folders
//                        to go into, then the file to choose
//   count                prints the number of list box items
//   trigger ID           sends the menu command ID (WM_COMMAND) and waits until the dialog has
//                        handled it; prints "took <microseconds>" (benchmarks)
//
// Times are microseconds since 1970 on the host's clock, the clock the recorder stamps with.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00  // GetSystemTimePreciseAsFileTime
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>

#include "tests/e2e/driver_controls.h"
#include "tests/e2e/win32/host_clock.h"

namespace {

using namespace talvero::e2e;

constexpr char kDialogClass[] = "#32770";  // the system's dialog class
constexpr char kMainDialogTitle[] = "TALVERO Media Player";
// The file name box of the open-file dialog: a combo box in the newer template, an edit box in
// the older one.
constexpr int kFileNameComboId = 1148;
constexpr int kFileNameEditId = 1152;
constexpr int kLookInId = 1137;  // the combo box that names the folder shown
constexpr int kPollInMs = 50;

HWND FindMainDialog() {
    HWND dialog = FindWindowA(kDialogClass, kMainDialogTitle);
    return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Polls `find` until it gives a window, at most kWaitInMs.
template <typename Find>
HWND WaitForWindow(Find find) {
    for (int waited = 0; waited < kWaitInMs; waited += kPollInMs) {
        if (HWND window = find()) return window;
        Sleep(kPollInMs);
    }
    return nullptr;
}

struct OwnedDialogSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK MatchOwnedDialog(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<OwnedDialogSearch*>(data);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, kDialogClass) == 0 && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == search->owner) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The open-file dialog that the main dialog owns, if one is on the screen.
HWND FindFileDialog(HWND mainDialog) {
    OwnedDialogSearch search{mainDialog, nullptr};
    EnumWindows(MatchOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ControlSearch {
    int id;  // 0: any
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ControlSearch*>(data);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if ((search->id == 0 || GetDlgCtrlID(window) == search->id) &&
        std::strcmp(className, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first window of the class (and the id, unless 0) among all that lie inside `parent`.
HWND FindControl(HWND parent, int id, const char* className) {
    ControlSearch search{id, className, nullptr};
    EnumChildWindows(parent, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The edit box that takes the typed name: inside the combo box of the newer template (itself
// inside an extended combo box under Wine), or the edit box of the older one.
HWND FindFileNameBox(HWND fileDialog) {
    if (HWND combo = GetDlgItem(fileDialog, kFileNameComboId)) {
        if (HWND edit = FindControl(combo, 0, "Edit")) return edit;
    }
    return FindControl(fileDialog, kFileNameEditId, "Edit");
}

std::string WindowText(HWND window) {
    char text[1024] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

int Fail(const char* message) {
    std::printf("%s\n", message);
    return 1;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    std::printf("  child id %d class %s text '%s'\n", GetDlgCtrlID(child), className,
                WindowText(child).c_str());
    return TRUE;
}

// What a dialog holds, for a failure message that shows why a control was not found.
int FailWithControls(HWND dialog, const char* message) {
    EnumChildWindows(dialog, PrintChild, 0);
    return Fail(message);
}

// Types `text` into the file name box key by key, as a user would, and presses "Open".
int TypeAndOpen(HWND fileDialog, const char* text) {
    HWND nameBox = WaitForWindow([&] { return FindFileNameBox(fileDialog); });
    if (nameBox == nullptr) {
        return FailWithControls(fileDialog, "the open-file dialog has no file name box");
    }
    SendMessageA(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (const char* c = text; *c != '\0'; ++c) {
        SendMessageA(nameBox, WM_CHAR, static_cast<unsigned char>(*c), 1);
    }
    if (WindowText(nameBox) != text) {
        return FailWithControls(fileDialog, "the file name box does not hold the typed name");
    }
    HWND openButton = FindControl(fileDialog, IDOK, "Button");
    if (openButton == nullptr) {
        return FailWithControls(fileDialog, "the open-file dialog has no Open button");
    }
    PostMessageA(openButton, BM_CLICK, 0, 0);
    return 0;
}

// The last component of a folder path typed into the dialog.
std::string LastComponent(std::string folder) {
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    size_t backslash = folder.rfind('\\');
    return backslash == std::string::npos ? folder : folder.substr(backslash + 1);
}

// Runs a menu command that opens the open-file dialog and answers it: each text but the last
// names a folder to go into (the dialog stays open and shows that folder), the last one the
// file to choose (the dialog closes).
int ChooseFile(HWND mainDialog, WPARAM command, char** texts, int textCount) {
    PostMessageA(mainDialog, WM_COMMAND, command, 0);
    HWND fileDialog = WaitForWindow([&] { return FindFileDialog(mainDialog); });
    if (fileDialog == nullptr) return Fail("no open-file dialog appeared");
    for (int i = 0; i < textCount; ++i) {
        if (TypeAndOpen(fileDialog, texts[i]) != 0) return 1;
        bool last = i == textCount - 1;
        for (int waited = 0;; waited += kPollInMs) {
            if (last ? !IsWindow(fileDialog)
                     : WindowText(GetDlgItem(fileDialog, kLookInId)) == LastComponent(texts[i])) {
                break;
            }
            if (waited >= kWaitInMs) {
                return FailWithControls(fileDialog, last ? "the open-file dialog did not close"
                                                         : "the open-file dialog did not go on");
            }
            Sleep(kPollInMs);
        }
    }
    return 0;
}

// The text of list box item `index`. Read in the wide form: across processes Wine hands the
// narrow form of LB_GETTEXT over unconverted, as wide characters.
bool ReadItem(HWND mainDialog, LRESULT index, std::string& text) {
    wchar_t wide[256] = {};
    if (SendDlgItemMessageW(mainDialog, kPlaylistId, LB_GETTEXT, index,
                            reinterpret_cast<LPARAM>(wide)) == LB_ERR) {
        return false;
    }
    char narrow[512] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    text = narrow;
    return true;
}

int PrintItems(HWND mainDialog) {
    LRESULT count = SendDlgItemMessageA(mainDialog, kPlaylistId, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR) return Fail("LB_GETCOUNT failed");
    for (LRESULT i = 0; i < count; ++i) {
        std::string text;
        if (!ReadItem(mainDialog, i, text)) return Fail("LB_GETTEXT failed");
        std::printf("%s\n", text.c_str());
    }
    return 0;
}

int SelectItem(HWND mainDialog, const char* name) {
    LRESULT count = SendDlgItemMessageA(mainDialog, kPlaylistId, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text;
        if (ReadItem(mainDialog, i, text) && text == name) {
            SendDlgItemMessageA(mainDialog, kPlaylistId, LB_SETCURSEL, i, 0);
            return 0;
        }
    }
    return Fail("no list box item has that name");
}

int Usage() {
    std::printf(
        "usage: wait | command ID | click ID... | checks | status | items | select NAME |"
        " choose ID TEXT... | count | trigger ID\n");
    return 1;
}

int RunAction(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    const int argc = static_cast<int>(argv.size());
    if (argc < 1) return Usage();
    const std::string action = argv[0];
    HWND mainDialog = WaitForWindow(FindMainDialog);
    if (mainDialog == nullptr) return Fail("the main dialog is not on the screen");

    if (action == "wait" && argc == 1) return 0;
    if (action == "command" && argc == 2) {
        long long at = NowInMicroseconds();
        PostMessageA(mainDialog, WM_COMMAND, std::strtoul(argv[1], nullptr, 10), 0);
        std::printf("at %lld\n", at);
        return 0;
    }
    if (action == "click" && argc >= 2) {
        long long at = NowInMicroseconds();
        for (int i = 1; i < argc; ++i) {
            HWND button = GetDlgItem(mainDialog, std::atoi(argv[i]));
            if (button == nullptr) return Fail("no control has that id");
            SendMessageA(button, BM_CLICK, 0, 0);
        }
        std::printf("at %lld\n", at);
        return 0;
    }
    if (action == "checks" && argc == 1) {
        for (int id : kCheckBoxesInPrintOrder) {
            std::printf("%d",
                        SendDlgItemMessageA(mainDialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        std::printf("\n");
        return 0;
    }
    if (action == "status" && argc == 1) {
        std::printf("%s\n", WindowText(GetDlgItem(mainDialog, kStatusId)).c_str());
        return 0;
    }
    if (action == "items" && argc == 1) return PrintItems(mainDialog);
    if (action == "select" && argc == 2) return SelectItem(mainDialog, argv[1]);
    if (action == "count" && argc == 1) {
        std::printf("%lld\n", static_cast<long long>(SendDlgItemMessageA(
                                  mainDialog, kPlaylistId, LB_GETCOUNT, 0, 0)));
        return 0;
    }
    if (action == "trigger" && argc == 2) {
        long long start = NowInMicroseconds();
        SendMessageA(mainDialog, WM_COMMAND, std::strtoul(argv[1], nullptr, 10), 0);
        std::printf("took %lld\n", NowInMicroseconds() - start);
        return 0;
    }
    if (action == "choose" && argc >= 3) {
        return ChooseFile(mainDialog, std::strtoul(argv[1], nullptr, 10), argv.data() + 2,
                          argc - 2);
    }
    return Usage();
}

std::vector<std::string> SplitAtTabs(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        words.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return words;
        start = tab + 1;
    }
}

}  // namespace

int main() {
    // Plain line ends, whatever reads the answers.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        int failed = RunAction(SplitAtTabs(text));
        std::printf(failed ? "fail\n" : "ok\n");
        std::fflush(stdout);
    }
    return 0;
}
