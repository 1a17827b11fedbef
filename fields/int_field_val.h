// The value of a count field: a whole number.
#pragma once

#include "fields/typed_field_val.h"

class CIntFieldVal : public CTypedFieldVal<CIntFieldVal, int>
{
    DECLARE_DYNCREATE(CIntFieldVal)
public:
    explicit CIntFieldVal(EField nField = field_none);

    static int CompareValues(const int& a, const int& b) { return CompareOrdered(a, b); }
    CString GetCanonicalText() const override;
    CString GetXmlTypeName() const override;
};
