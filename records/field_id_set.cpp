/*
 * Keeps each id as one bit, and counts an id only when its bit is newly set.
 */
#include "records/field_id_set.h"

namespace {

BOOL IsInRange(int nField) { return nField >= 1 && nField <= 96; }

} // namespace

void CFieldIdSet::Add(int nField)
{
    if (!IsInRange(nField) || Contains(nField))
        return;
    // Id 33 is bit 0 of word 1; id 96 is bit 31 of word 2.
    m_bits[(nField - 1) / 32] |= 1u << ((nField - 1) % 32);
    ++m_nCount;
}

void CFieldIdSet::AddList(const int* pFields)
{
    for (; pFields != nullptr && *pFields != 0; ++pFields)
        Add(*pFields);
}

BOOL CFieldIdSet::Contains(int nField) const
{
    return IsInRange(nField) && (m_bits[(nField - 1) / 32] & (1u << ((nField - 1) % 32))) != 0;
}
