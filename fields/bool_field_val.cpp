#include "fields/bool_field_val.h"

IMPLEMENT_DYNCREATE(CBOOLFieldVal, CFieldVal)

CBOOLFieldVal::CBOOLFieldVal(EField nField) : CTypedFieldVal(nField, FALSE)
{
}

CString CBOOLFieldVal::GetCanonicalText() const
{
    return m_bNotSet ? CString() : CString(m_value ? "t" : "f");
}

CString CBOOLFieldVal::GetXmlTypeName() const
{
    return CString("bool");
}
