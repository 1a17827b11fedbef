// The value of a date field: a full or partial date.
#pragma once

#include "fields/typed_field_val.h"
#include "foundation/date.h"

class CDateFieldVal : public CTypedFieldVal<CDateFieldVal, CDate>
{
    DECLARE_DYNCREATE(CDateFieldVal)
public:
    explicit CDateFieldVal(EField nField = field_none);

    static int CompareValues(const CDate& a, const CDate& b) { return CompareOrdered(a, b); }
    CString GetCanonicalText() const override;
    CString GetXmlTypeName() const override;
};
