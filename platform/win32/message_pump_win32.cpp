// The player thread's message pump. The seam hands the caller only the fields it looks at; the
// whole MSG, which TranslateMessage and DispatchMessageA need, stays here, one per thread.
#include <windows.h>

#include "platform/message_pump.h"

namespace talvero::platform {

namespace {
thread_local MSG t_lastMessage;
}  // namespace

int PeekThreadMessage(MessageRecord* record) {
    if (!PeekMessageA(&t_lastMessage, nullptr, 0, 0, PM_REMOVE)) return 0;
    record->message = t_lastMessage.message;
    record->wParam = t_lastMessage.wParam;
    record->lParam = t_lastMessage.lParam;
    return 1;
}

void TranslateAndDispatchMessage(const MessageRecord&) {
    TranslateMessage(&t_lastMessage);
    DispatchMessageA(&t_lastMessage);
}

}  // namespace talvero::platform
