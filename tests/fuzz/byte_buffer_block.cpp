// Stored byte buffer blocks (a cluster's packed records).
#include "storage/byte_buffer_block.h"
#include "foundation/byte_buffer.h"
#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CByteBuffer buffer;
    FuzzLoad(data, size, [&](CArchive& ar) { SerializeByteBuffer(ar, buffer); });
    return 0;
}
