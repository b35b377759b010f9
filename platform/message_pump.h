// The player thread's message pump: PeekMessageA (all windows, all messages, PM_REMOVE),
// TranslateMessage and DispatchMessageA.
#pragma once

#include <cstdint>

namespace talvero::platform {

constexpr uint32_t kMessageQuit = 0x0012;  // WM_QUIT

// The fields of MSG the decode loop looks at; the platform keeps the rest.
struct MessageRecord {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

// Removes one message of the calling thread into the record; returns nonzero when one was there.
int PeekThreadMessage(MessageRecord* record);
void TranslateAndDispatchMessage(const MessageRecord& record);

}  // namespace talvero::platform
