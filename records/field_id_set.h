// CFieldIdSet: a small set of field ids 1..96, kept as a count and three bit words, so
// that a record page can say which fields it shows and which controls it has prepared.
#pragma once

#include "fields/field_ids.h"
#include "platform/core/win_types.h"

struct CFieldIdSet {
    DWORD m_nCount = 0;
    DWORD m_bits[3] = {0, 0, 0};

    // Ids outside 1..96 are ignored; an id already present changes nothing.
    void Add(int nField);
    // Adds the ids of a list ended by 0.
    void AddList(const int* pFields);
    BOOL Contains(int nField) const;
};
