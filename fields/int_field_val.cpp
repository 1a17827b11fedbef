#include "fields/int_field_val.h"

#include "fields/canonical_text.h"

IMPLEMENT_DYNCREATE(CIntFieldVal, CFieldVal)

CIntFieldVal::CIntFieldVal(EField nField) : CTypedFieldVal(nField, 0)
{
}

CString CIntFieldVal::GetCanonicalText() const
{
    return m_bNotSet ? CString() : FormatIntText(m_value);
}

CString CIntFieldVal::GetXmlTypeName() const
{
    return CString("int");
}
