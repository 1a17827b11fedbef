// The value of a link field: the record number of the linked record.
#pragma once

#include "fields/typed_field_val.h"

class CRefFieldVal : public CTypedFieldVal<CRefFieldVal, DWORD>
{
    DECLARE_DYNCREATE(CRefFieldVal)
public:
    explicit CRefFieldVal(EField nField = field_none);

    static int CompareValues(const DWORD& a, const DWORD& b) { return CompareOrdered(a, b); }
    CString GetCanonicalText() const override;
};
