// The player thread's share of the window system: the messages the system has for that thread
// (on Windows, DirectSound and the windows it may create post them) are served between frames.
#pragma once

namespace talvero::platform {

enum class ThreadMessage {
    None,    // nothing was waiting
    Served,  // one message was handed to its window
    Quit,    // the system asked the thread to quit
};

// Serves at most one waiting message of the calling thread.
ThreadMessage ServeThreadMessage();

}  // namespace talvero::platform
