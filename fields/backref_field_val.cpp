/*
 * Holds a count and turns it into display text, while the rest of the field-value interface gets
 * neutral answers: comparisons tie, and no condition or replace setting is made. The count arrives
 * through the constructor, CopyFrom or SetCount, and GetText reads it together with the not-set
 * flag.
 */
#include "fields/backref_field_val.h"

#include "foundation/number_text.h"

IMPLEMENT_DYNCREATE(CBackrefFieldVal, CFieldVal)


CBackrefFieldVal::CBackrefFieldVal(EField nField, int nCount) : CFieldVal(nField), m_nCount(nCount) {}

CCloneableObject* CBackrefFieldVal::Clone() const
{
    CBackrefFieldVal* pCopy = new CBackrefFieldVal(m_nField, m_nCount);
    // The constructor takes just the field and the count, so the not-set state has to be carried
    // over by hand.
    pCopy->m_bNotSet = m_bNotSet;
    return pCopy;
}

// FALSE even for an exact copy, so equality cannot tell whether a count has changed.
BOOL CBackrefFieldVal::IsEqual(const CCloneableObject*) const { return FALSE; }

void CBackrefFieldVal::CopyFrom(const CFieldVal* pOther)
{
    const CBackrefFieldVal* o = dynamic_cast<const CBackrefFieldVal*>(pOther);
    // Null or a value of another class leaves this one as it was.
    if (o == nullptr || o == this)
        return;
    m_nField = o->m_nField;
    m_bNotSet = o->m_bNotSet;
    m_nCount = o->m_nCount;
}

int CBackrefFieldVal::Compare(const CFieldVal*, const CFieldCompareData*, CReg*, int) const { return 0; }

CFieldMatchData* CBackrefFieldVal::CreateMatchData(EField, CReg*) const { return nullptr; }

void CBackrefFieldVal::AppendEqualsCondition(CEntMatchData&) const {}

BOOL CBackrefFieldVal::ApplyReplace(const CFieldReplaceData*) { return FALSE; }

CFieldReplaceData* CBackrefFieldVal::CreateReplaceData(EField) const { return nullptr; }

CString CBackrefFieldVal::GetText() const
{
    // A count of 0 reads as blank, just like a value that is not set.
    if (m_bNotSet || m_nCount <= 0)
        return CString();
    return FormatCountAndTotal(0, m_nCount, -1);
}

int CBackrefFieldVal::DecodeImportText(CReg*, LPCTSTR, LPCTSTR, CFieldValArray& values)
{
    // The caller's array is emptied even though nothing is imported, so it agrees with the
    // returned 0.
    values.DeleteAll();
    return 0;
}

CString CBackrefFieldVal::GetCanonicalText() const { return CString(); }

void CBackrefFieldVal::SetCount(int nCount)
{
    m_nCount = nCount;
    m_bNotSet = FALSE;
}
