// A stand-in for the window calls behind the Windows dialog-control seam: records every call and
// answers each item message from a script (0 when the script has run out).
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace talvero::testing {

struct WindowCall {
    std::string call;  // "send", "redraw", "text", "timer" or "end"
    int controlId;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const WindowCall&) const = default;
    friend void PrintTo(const WindowCall& c, std::ostream* os) {
        *os << c.call << "(" << c.controlId << ", 0x" << std::hex << c.message << std::dec << ", "
            << c.wParam << ", " << c.lParam << ")";
    }
};

struct WindowCallRecorder {
    std::vector<WindowCall> calls;
    std::deque<intptr_t> answers;  // the results of the coming item messages, in order
    std::string rowText;           // what LB_GETTEXT copies when it does not answer LB_ERR
    std::string statusText;
};

// Cleared at the start of each test by whoever uses it.
WindowCallRecorder& Recorder();

}  // namespace talvero::testing
