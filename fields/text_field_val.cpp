#include "fields/text_field_val.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CTextFieldVal, CFieldVal)
IMPLEMENT_DYNCREATE(CImportAmalgamFieldVal, CTextFieldVal)

CTextFieldVal::CTextFieldVal(EField nField) : CTypedFieldVal(nField)
{
}

int CTextFieldVal::CompareValues(const CString& a, const CString& b)
{
    const int r = std::strcmp(a, b);
    return r == 0 ? 0 : (r < 0 ? -1 : 1);
}

CString CTextFieldVal::GetText() const
{
    return m_bNotSet ? CString() : m_value;
}

CString CTextFieldVal::GetCanonicalText() const
{
    return GetText();
}

CString CTextFieldVal::GetXmlTypeName() const
{
    return CString("string");
}

CString CTextFieldVal::GetXmlValue() const
{
    return GetText();
}

void CTextFieldVal::SetText(LPCTSTR pszText)
{
    SetValue(CString(pszText != nullptr ? pszText : ""));
}

CImportAmalgamFieldVal::CImportAmalgamFieldVal(EField nField) : CTextFieldVal(nField)
{
}

CCloneableObject* CImportAmalgamFieldVal::Clone() const
{
    CImportAmalgamFieldVal* pCopy = new CImportAmalgamFieldVal(m_nField);
    pCopy->CopyFrom(this);
    return pCopy;
}
