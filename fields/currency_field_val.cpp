#include "fields/currency_field_val.h"

IMPLEMENT_DYNCREATE(CCurrencyFieldVal, CFieldVal)

CCurrencyFieldVal::CCurrencyFieldVal(EField nField) : CTypedFieldVal(nField, CCurrencyAmount())
{
}

CString CCurrencyFieldVal::GetCanonicalText() const
{
    return m_bNotSet ? CString() : m_value.Format("X.Y", "-X.Y");
}

CString CCurrencyFieldVal::GetXmlTypeName() const
{
    return CString("currency");
}
