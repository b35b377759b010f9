/*
 * Defines the window calls as functions that log their arguments in one shared recorder, so the
 * dialog controls run without a real window. Each item message takes the next scripted answer,
 * while the other calls use none and return 1. Tests reset the recorder, script it, make the call
 * and then read the log.
 */
#include "tests/unit/win32_mapping/window_calls_recorder.h"

#include <cstring>

#include "platform/win32/window_calls.h"

namespace talvero::testing {

WindowCallRecorder& Recorder() {
    static WindowCallRecorder recorder;
    return recorder;
}

}  // namespace talvero::testing

namespace talvero::platform::win32 {

using testing::Recorder;

intptr_t SendItemMessage(DialogHandle, int controlId, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
    Recorder().calls.push_back({"send", controlId, message, wParam, lParam});
    intptr_t answer = 0;
    if (!Recorder().answers.empty()) {
        answer = Recorder().answers.front();
        Recorder().answers.pop_front();
    }
    // Here lParam is the caller's buffer. The copy follows rowText and not the answer: "Row.mp3"
    // writes 8 bytes with its terminator.
    if (message == kLbGetText && answer != kLbErr) {
        const std::string& text = Recorder().rowText;
        memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
    }
    return answer;
}

int RedrawItem(DialogHandle, int controlId) {
    Recorder().calls.push_back({"redraw", controlId, 0, 0, 0});
    return 1;
}

int SetItemText(DialogHandle, int controlId, const char* text) {
    Recorder().calls.push_back({"text", controlId, 0, 0, 0});
    Recorder().statusText = text;
    return 1;
}

uintptr_t SetWindowTimer(DialogHandle, uintptr_t timerId, uint32_t periodInMs) {
    Recorder().calls.push_back({"timer", 0, 0, timerId, static_cast<intptr_t>(periodInMs)});
    return 1;
}

int EndDialogWith(DialogHandle, intptr_t result) {
    Recorder().calls.push_back({"end", 0, 0, 0, result});
    return 1;
}

}  // namespace talvero::platform::win32
