#include "foundation/elt_array.h"

#include "foundation/string_utils.h"

#include <cstdlib>

int CompareEltKeys(const void* a, const void* b)
{
    const CElt* x = *static_cast<CElt* const*>(a);
    const CElt* y = *static_cast<CElt* const*>(b);
    return CompareNoCase1252(x->m_strKey, y->m_strKey);
}

void CEltArray::Sort()
{
    if (GetSize() < 2)
        return;
    qsort(GetData(), static_cast<size_t>(GetSize()), sizeof(CObject*), &CompareEltKeys);
}
