// The player thread of the Linux program owns no window, and its sound backend posts it no
// messages, so its queue is always empty.
#include "platform/message_pump.h"

namespace talvero::platform {

int PeekThreadMessage(MessageRecord*) {
    return 0;
}

void TranslateAndDispatchMessage(const MessageRecord&) {}

}  // namespace talvero::platform
