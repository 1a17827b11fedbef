// The value of a flag field: FALSE, TRUE or not set.
#pragma once

#include "fields/typed_field_val.h"

class CBOOLFieldVal : public CTypedFieldVal<CBOOLFieldVal, BOOL>
{
    DECLARE_DYNCREATE(CBOOLFieldVal)
public:
    explicit CBOOLFieldVal(EField nField = field_none);

    static int CompareValues(const BOOL& a, const BOOL& b) { return CompareOrdered(a != 0, b != 0); }
    CString GetCanonicalText() const override;
    CString GetXmlTypeName() const override;
};
