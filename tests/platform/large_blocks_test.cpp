#include "platform/large_blocks.h"

#include <malloc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Blocks the allocator holds as mappings of their own.
std::size_t MappedBlocks() {
    return ::mallinfo2().hblks;
}

// A block of `bytes`, written to, so that it is really taken.
void* Take(std::size_t bytes) {
    void* volatile block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    return block;
}

// Once a block of 24 MiB has been freed, the allocator's default serves every smaller block from
// its heap, where the pages stay after the block is freed: with the setting, a block too large
// for the heap's free room is a mapping of its own again, and goes when it is freed.
TEST(LargeBlocksTest, LargeBlocksAreMappedAndGoWhenFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own blocks";
#else
    constexpr std::size_t kMiB = 1024 * 1024;
    std::free(Take(24 * kMiB));
    ASSERT_TRUE(platform::ReturnLargeBlocksWhenFreed());

    const std::size_t before = MappedBlocks();
    void* large = Take(16 * kMiB);
    EXPECT_EQ(MappedBlocks(), before + 1);
    void* fileBuffer = Take(256 * 1024);
    void* inflatedAhead = Take(512 * 1024 + 1);
    EXPECT_EQ(MappedBlocks(), before + 1) << "the buffers of entry data come from the heap";
    std::free(large);
    EXPECT_EQ(MappedBlocks(), before);
    std::free(inflatedAhead);
    std::free(fileBuffer);
#endif
}

}  // namespace
