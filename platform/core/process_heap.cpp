#include "platform/core/process_heap.h"

#include <malloc.h>

namespace {

constexpr int kOwnPagesFromBytes = 1 << 20;

} // namespace

void SetProcessHeapPolicy() { mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes); }
