// Loads outside bytes as the archive form of a bit array.
#include "foundation/bool_array.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file;
    file.Write(data, static_cast<UINT>(size));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        CBOOLArray bits;
        bits.Serialize(ar);
        bits.CountSetBits();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
