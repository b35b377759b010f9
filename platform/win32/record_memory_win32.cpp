// Record blocks on Windows: the C runtime's heap. Large pages there need a privilege a desktop
// program does not hold, so the blocks are plain memory.
#include <cstdlib>

#include "platform/record_memory.h"

namespace talvero::platform {

void* AllocateRecordBlock() {
    return std::malloc(kRecordBlockBytes);
}

void ReleaseRecordBlock(void* block) {
    std::free(block);
}

}  // namespace talvero::platform
