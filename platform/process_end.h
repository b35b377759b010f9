// Ending the process at once, for an exit that cannot wait for the player thread any longer.
#pragma once

namespace talvero::platform {

// Flushes the C library's streams and ends the process with exitStatus. Nothing else runs: no
// destructors of static objects and no exit handlers, since they would release what a thread
// still inside its work may be using.
[[noreturn]] void EndProcessAtOnce(int exitStatus);

}  // namespace talvero::platform
