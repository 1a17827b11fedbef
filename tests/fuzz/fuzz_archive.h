// Feeds fuzz input to a reader of stored bytes as a loading archive. Every damage must
// end in the program's exception; anything else escaping is a fault.
#pragma once

#include "platform/core/afx.h"
#include "tests/support/archive_bytes.h"

#include <cstddef>
#include <cstdint>

template <class TRead>
void FuzzLoad(const uint8_t* data, size_t size, TRead read)
{
    try {
        LoadFromBytes(Bytes(data, data + size), read);
    } catch (CException* e) {
        e->Delete();
    }
}
