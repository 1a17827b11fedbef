/*
 * Answers requests for a condition or a replacement with null, a replace with FALSE and a text
 * with an empty string, so callers must be ready for null.
 */
#include "fields/ignore_field_val.h"

IMPLEMENT_DYNCREATE(CIgnoreFieldVal, CFieldVal)

CIgnoreFieldVal::CIgnoreFieldVal() : CFieldVal(ignore) {}

CCloneableObject* CIgnoreFieldVal::Clone() const
{
    CIgnoreFieldVal* pCopy = new CIgnoreFieldVal;
    pCopy->m_bNotSet = m_bNotSet;
    return pCopy;
}

// Takes over the field and the flag from a value of whatever family, but none of its content; null
// or the value itself changes nothing.
void CIgnoreFieldVal::CopyFrom(const CFieldVal* pOther)
{
    if (pOther == nullptr || pOther == this)
        return;
    m_nField = pOther->m_nField;
    m_bNotSet = pOther->m_bNotSet;
}

CFieldMatchData* CIgnoreFieldVal::CreateMatchData(EField, CReg*) const { return nullptr; }

void CIgnoreFieldVal::AppendEqualsCondition(CEntMatchData&) const {}

BOOL CIgnoreFieldVal::ApplyReplace(const CFieldReplaceData*) { return FALSE; }

CFieldReplaceData* CIgnoreFieldVal::CreateReplaceData(EField) const { return nullptr; }

CString CIgnoreFieldVal::GetCanonicalText() const { return CString(); }
