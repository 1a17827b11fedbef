// How the process heap treats large blocks, set once as a program starts; and memory
// kept apart from the heap.
#pragma once

#include <cstddef>

// Blocks of a megabyte or more get pages of their own and give them back to the system
// when freed. Left to itself the C library raises that threshold each time such a block
// is freed, after which large blocks come from the shared heap and stay with the process
// once freed: a large database's commit or import would then hold the memory of every
// large array it ever freed besides the ones it uses.
void SetProcessHeapPolicy();

// Zeroed pages of their own for nBytes, outside the heap; throws std::bad_alloc when the
// system has none. A large store made of many blocks smaller than the threshold above
// takes them here: once freed (FreeOwnPages, with the same size) they are back with the
// system at once, where freed heap blocks stay with the process while anything allocated
// after them lives. With OwnPages::FillNow the pages are all mapped in the one call
// rather than each at its first touch: for memory about to be written throughout,
// one call costs less than a fault per page.
enum class OwnPages {
    OnFirstTouch,
    FillNow
};
void* AllocateOwnPages(size_t nBytes, OwnPages fill = OwnPages::OnFirstTouch);
void FreeOwnPages(void* pPages, size_t nBytes);
