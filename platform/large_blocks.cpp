#include "platform/large_blocks.h"

#include <malloc.h>

namespace platform {

bool ReturnLargeBlocksWhenFreed() {
    // A fixed threshold also stops the allocator from raising it as blocks are freed.
    return ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes)) == 1;
}

void ReturnFreePages() {
    ::malloc_trim(0);
}

}  // namespace platform
