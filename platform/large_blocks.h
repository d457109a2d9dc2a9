#pragma once

// Freed memory goes back to the system. Large blocks go as soon as they are freed. The allocator's
// default keeps them once one has been freed (it raises its mapping threshold to that block's
// size), so the walks, indexes and enumerations that an open of a big archive makes one after
// another leave their pages resident in the heap after them, and the next open's peak stands on top
// of them.

#include <cstddef>

namespace platform {

// The size from which a block is mapped on its own: above the buffers that entry data goes
// through (256 KiB for a file being written, 512 KiB inflated ahead), so that extracting or
// testing many entries does not map and unmap a buffer for each.
inline constexpr std::size_t kOwnMappingBytes = 1024 * 1024;

// Makes every block of kOwnMappingBytes or more a mapping of its own, unmapped when freed.
// Called once at the program's start; false when the allocator refuses.
bool ReturnLargeBlocksWhenFreed();

// Gives the system back the free pages the heap holds, those of many small blocks freed
// together (a list of a hundred thousand rows emptied) among them.
void ReturnFreePages();

}  // namespace platform
