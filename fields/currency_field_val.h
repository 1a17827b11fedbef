// The value of a currency field: an amount.
#pragma once

#include "fields/typed_field_val.h"
#include "foundation/currency_amount.h"

class CCurrencyFieldVal : public CTypedFieldVal<CCurrencyFieldVal, CCurrencyAmount>
{
    DECLARE_DYNCREATE(CCurrencyFieldVal)
public:
    explicit CCurrencyFieldVal(EField nField = field_none);

    static int CompareValues(const CCurrencyAmount& a, const CCurrencyAmount& b) { return a.Compare(b); }
    CString GetCanonicalText() const override;
    CString GetXmlTypeName() const override;
};
