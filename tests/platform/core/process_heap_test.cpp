#include "platform/core/process_heap.h"
#include "tests/support/sanitizers.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// Pages of their own come zeroed and writable, mapped at once when asked to be filled now
// and only as they are touched otherwise, and once freed are no longer the process's: the
// system reports the range as not mapped.
TEST(ProcessHeap, OwnPagesAreZeroedAndGoBackToTheSystemWhenFreed)
{
    const size_t nPage = size_t(sysconf(_SC_PAGESIZE));
    constexpr size_t kBytes = 24 * 4096;
    for (const OwnPages fill : {OwnPages::OnFirstTouch, OwnPages::FillNow}) {
        SCOPED_TRACE(fill == OwnPages::FillNow ? "filled now" : "on first touch");
        auto* pBytes = static_cast<unsigned char*>(AllocateOwnPages(kBytes, fill));
        ASSERT_NE(pBytes, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pBytes) % nPage, 0u);
        std::vector<unsigned char> pages((kBytes + nPage - 1) / nPage);
        ASSERT_EQ(mincore(pBytes, kBytes, pages.data()), 0);
        const auto resident = static_cast<size_t>(
            std::count_if(pages.begin(), pages.end(), [](unsigned char page) { return (page & 1) != 0; }));
        EXPECT_EQ(resident, fill == OwnPages::FillNow ? pages.size() : 0u);
        for (size_t i = 0; i < kBytes; ++i)
            ASSERT_EQ(pBytes[i], 0) << i;
        std::memset(pBytes, 0xA5, kBytes);
        EXPECT_EQ(pBytes[kBytes - 1], 0xA5);
        FreeOwnPages(pBytes, kBytes);
        errno = 0;
        EXPECT_EQ(mincore(pBytes, kBytes, pages.data()), -1);
        EXPECT_EQ(errno, ENOMEM);
    }
    // Nothing to give back.
    FreeOwnPages(nullptr, kBytes);
}

} // namespace
