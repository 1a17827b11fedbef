// CElt, a key/value pair of texts, and CEltArray, an owning array of them
// kept sorted by key (case-insensitive); the base of lookup tables.
#pragma once

#include "foundation/owning_ob_array.h"

class CElt : public CObject {
public:
    CElt(const char* key = nullptr, const char* value = nullptr)
        : m_strKey(key != nullptr ? key : ""), m_strValue(value != nullptr ? value : "")
    {}

    CString m_strKey;
    CString m_strValue;
};

// qsort comparison of two CElt pointers by key, ignoring case.
int CompareEltKeys(const void* a, const void* b);

class CEltArray : public COwningObArray {
public:
    CEltArray() { SetSize(0, 32); }
    CElt* GetElt(INT_PTR i) const { return static_cast<CElt*>(GetAt(i)); }
    void Sort();
};
