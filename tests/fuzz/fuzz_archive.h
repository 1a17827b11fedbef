// Feeds fuzz input to a reader of stored bytes as a loading archive. Every damage must
// end in the program's exception; anything else escaping is a fault.
#pragma once

#include "platform/core/afx.h"
#include "platform/core/archive.h"
#include "platform/core/mem_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <class TRead>
void FuzzLoad(const uint8_t* data, size_t size, TRead read)
{
    std::vector<BYTE> bytes(data, data + size);
    BYTE dummy = 0;
    CMemFile file(bytes.empty() ? &dummy : bytes.data(), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
    } catch (CException* e) {
        e->Delete();
    }
}
