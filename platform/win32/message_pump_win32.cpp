// The player thread's message pump: PeekMessageA (all windows, all messages, PM_REMOVE),
// TranslateMessage and DispatchMessageA, one message a call.
#include <windows.h>

#include "platform/message_pump.h"

namespace talvero::platform {

ThreadMessage ServeThreadMessage() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return ThreadMessage::None;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return message.message == WM_QUIT ? ThreadMessage::Quit : ThreadMessage::Served;
}

}  // namespace talvero::platform
