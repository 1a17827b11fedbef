// Stored byte buffer blocks (a cluster's packed records).
#include "foundation/byte_buffer.h"
#include "storage/byte_buffer_block.h"
#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CByteBuffer buffer;
    FuzzLoad(data, size, [&](CArchive& ar) { SerializeByteBuffer(ar, buffer); });
    return 0;
}
