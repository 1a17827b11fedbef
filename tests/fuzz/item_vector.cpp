// Stored item vector blocks, read as each kind of vector.
#include "storage/item_vector.h"
#include "tests/fuzz/fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzLoad(data, size, [](CArchive& ar) {
        CSignedDWordVector v;
        v.Serialize(ar);
        // A vector that was accepted must be safe to use and to grow.
        for (DWORD i = 0; i < v.GetCount(); i += 97)
            (void)v.GetDWordAt(i);
        int nDuplicate = 0;
        (void)v.AllDistinct(&nDuplicate);
        v.AddDWord(1);
        v.InsertAt(0, nullptr);
        v.RemoveAt(v.GetCount() - 1);
    });
    FuzzLoad(data, size, [](CArchive& ar) {
        CSignedWordVector v;
        v.Serialize(ar);
        v.AppendRaw(3, nullptr);
    });
    return 0;
}
