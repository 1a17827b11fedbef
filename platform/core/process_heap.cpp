/*
 * Sets the C library's threshold for mapping blocks separately, and maps and unmaps zeroed pages
 * directly.
 */
#include "platform/core/process_heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <new>

namespace {

constexpr int kOwnPagesFromBytes = 1 << 20;

} // namespace

void SetProcessHeapPolicy() { mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes); }

void* AllocateOwnPages(size_t nBytes, OwnPages fill)
{
    const int nPopulate = fill == OwnPages::FillNow ? MAP_POPULATE : 0;
    // mmap refuses a length of 0, so one byte is asked for instead; FreeOwnPages must make the
    // same substitution.
    void* pPages =
        mmap(nullptr, nBytes != 0 ? nBytes : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | nPopulate, -1, 0);
    if (pPages == MAP_FAILED)
        throw std::bad_alloc();
    return pPages;
}

void FreeOwnPages(void* pPages, size_t nBytes)
{
    if (pPages != nullptr)
        munmap(pPages, nBytes != 0 ? nBytes : 1);
}
