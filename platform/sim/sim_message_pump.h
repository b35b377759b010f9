// The player thread's messages in the tests: a queue the test fills, which the player thread's
// pump serves one message a call, as the window system would.
#pragma once

namespace talvero::sim {

// Queues a message for the player thread; PostQuitToPlayer queues the request to quit.
void PostMessageToPlayer();
void PostQuitToPlayer();
// Messages served since the reset, the quit among them.
int ServedMessageCount();
void ResetMessagePump();

}  // namespace talvero::sim
