// Record blocks on Linux: aligned to their 2 MiB, and marked for transparent huge pages (which
// the system then offers where it is set to "madvise" as well as "always").
#include <sys/mman.h>

#include <cstdlib>

#include "platform/record_memory.h"

namespace talvero::platform {

void* AllocateRecordBlock() {
    void* block = std::aligned_alloc(kRecordBlockBytes, kRecordBlockBytes);
    // Only a hint: without huge pages the block is backed by small pages as any other memory.
    if (block != nullptr) madvise(block, kRecordBlockBytes, MADV_HUGEPAGE);
    return block;
}

void ReleaseRecordBlock(void* block) {
    std::free(block);
}

}  // namespace talvero::platform
