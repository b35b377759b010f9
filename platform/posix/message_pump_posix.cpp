// The player thread of the Linux program owns no window, and its sound output posts it no
// messages, so there is never anything to serve.
#include "platform/message_pump.h"

namespace talvero::platform {

ThreadMessage ServeThreadMessage() {
    return ThreadMessage::None;
}

}  // namespace talvero::platform
