#include "fields/ref_field_val.h"

#include "fields/canonical_text.h"

IMPLEMENT_DYNCREATE(CRefFieldVal, CFieldVal)

CRefFieldVal::CRefFieldVal(EField nField) : CTypedFieldVal(nField, 0x100000)
{
}

CString CRefFieldVal::GetCanonicalText() const
{
    return m_bNotSet ? CString() : FormatIntText(int(m_value));
}
