// What the program wrote to the diagnostic seam (platform/debug_output.h), for tests.
#pragma once

#include <string>
#include <vector>

namespace talvero::sim {

// The texts written since the last call, oldest first; forgets them.
std::vector<std::string> TakeDebugTexts();

}  // namespace talvero::sim
