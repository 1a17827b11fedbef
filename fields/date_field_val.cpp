#include "fields/date_field_val.h"

#include "fields/canonical_text.h"

IMPLEMENT_DYNCREATE(CDateFieldVal, CFieldVal)

CDateFieldVal::CDateFieldVal(EField nField) : CTypedFieldVal(nField, CDate())
{
}

CString CDateFieldVal::GetCanonicalText() const
{
    return m_bNotSet ? CString() : FormatCanonicalDate(m_value);
}

CString CDateFieldVal::GetXmlTypeName() const
{
    return CString("date");
}
