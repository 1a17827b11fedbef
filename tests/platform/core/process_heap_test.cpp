#include "platform/core/process_heap.h"
#include "tests/support/sanitizers.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// A large block freed and another of that size taken: left to itself the C library
// would serve the second from the shared heap, which keeps it once freed.
TEST(ProcessHeap, LargeBlocksHaveTheirOwnPagesAfterOneIsFreed)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer serves every block itself";
    SetProcessHeapPolicy();
    constexpr size_t kLarge = size_t(4) << 20;
    void* pFirst = std::malloc(kLarge);
    ASSERT_NE(pFirst, nullptr);
    std::memset(pFirst, 1, kLarge);
    std::free(pFirst);
    const size_t nOwnPagesBefore = mallinfo2().hblkhd;
    void* pSecond = std::malloc(kLarge);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, nOwnPagesBefore + kLarge);
    std::free(pSecond);
    EXPECT_EQ(mallinfo2().hblkhd, nOwnPagesBefore);
}

} // namespace
