#include "fields/field_val.h"

#include "fields/field_array.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"

IMPLEMENT_DYNAMIC(CFieldVal, CCloneableObject)


CFieldVal::CFieldVal(EField nField) : m_nField(nField), m_bNotSet(TRUE) {}

CFieldVal::~CFieldVal() = default;

BOOL CFieldVal::IsEqual(const CCloneableObject*) const { return FALSE; }

int CFieldVal::Compare(const CFieldVal*, const CFieldCompareData*, CReg*, int) const { return 0; }

int CFieldVal::CompareInContext(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pContext,
                                int nWhich) const
{
    return Compare(pOther, pKey, pContext, nWhich);
}

BOOL CFieldVal::Matches(const CFieldMatchData*, CReg*, int) const { return FALSE; }

CFieldCompareData* CFieldVal::CreateCompareData(EField, CReg*, BOOL) const { return nullptr; }

CString CFieldVal::GetText() const { return CString(); }

CString CFieldVal::GetTextInContext(CReg*, const CFieldCompareData*) const { return GetText(); }

// Dates, links and the other values without a drawing of their own show their text.
CString CFieldVal::GetDefaultText() const { return CString(); }

CString CFieldVal::GetImportOptionsText(LPCTSTR) const { return CString(); }

CString CFieldVal::GetEditText() const { return CString(); }

void CFieldVal::GetSourceFields(CFieldArray& fields) const
{
    fields.RemoveAll();
    fields.Add(m_nField);
}

int CFieldVal::DecodeImportText(CReg*, LPCTSTR, LPCTSTR, CFieldValArray& values)
{
    values.DeleteAll();
    return 0;
}

CString CFieldVal::GetImportTextProblem(LPCTSTR, LPCTSTR) const { return CString(); }

CString CFieldVal::FormatWithParams(const CStringArray&, CReg*, int) const { return CString(); }

CString CFieldVal::GetXmlTypeName() const { return CString(); }

CString CFieldVal::GetXmlValue() const { return CString(); }

EFieldKind CFieldVal::GetKind() const { return FIELD_KIND_NONE; }

int CFieldVal::CompareWithMissingLast(const CFieldVal* pThis, const CFieldVal* pOther, const CFieldCompareData* pKey,
                                      int nSetCompare)
{
    const BOOL bThisMissing = pThis == nullptr || pThis->m_bNotSet;
    const BOOL bOtherMissing = pOther == nullptr || pOther->m_bNotSet;
    if (bThisMissing)
        return bOtherMissing ? 0 : 1;
    if (bOtherMissing)
        return -1;
    if (pKey != nullptr && !pKey->m_bAscending)
        return -nSetCompare;
    return nSetCompare;
}

BOOL CFieldVal::MatchesByMode(const CFieldVal* pThis, const CFieldMatchData* pCondition, BOOL bFamilyTest)
{
    if (pCondition == nullptr)
        return FALSE;
    if (pThis == nullptr || pThis->m_bNotSet)
        return pCondition->m_nMode == MATCH_MODE_NOT_SET;
    if (pCondition->m_nMode == MATCH_MODE_ANY)
        return TRUE;
    if (pCondition->m_nMode == MATCH_MODE_VALUE)
        return bFamilyTest;
    return FALSE;
}

void CFieldValArray::SetAtOwned(INT_PTR nIndex, CFieldVal* pValue)
{
    CFieldVal* pOld = GetAt(nIndex);
    if (pOld == pValue)
        return;
    CObArray::SetAt(nIndex, pValue);
    delete pOld;
}

CFieldVal* CFieldValArray::Detach(INT_PTR nIndex)
{
    CFieldVal* pValue = GetAt(nIndex);
    CObArray::SetAt(nIndex, nullptr);
    return pValue;
}

void CFieldValArray::CopyClonesFrom(const CFieldValArray& other)
{
    if (this == &other)
        return;
    DeleteAll();
    SetSize(other.GetSize());
    for (INT_PTR i = 0; i < other.GetSize(); ++i) {
        const CFieldVal* pValue = other.GetAt(i);
        CObArray::SetAt(i, pValue != nullptr ? pValue->Clone() : nullptr);
    }
}

CFieldVal* CFieldValArray::FindByField(EField nField, const INT_PTR* pnStart, INT_PTR* pnFound) const
{
    for (INT_PTR i = pnStart != nullptr ? *pnStart : 0; i < GetSize(); ++i) {
        CFieldVal* pValue = GetAt(i);
        if (pValue != nullptr && pValue->m_nField == nField) {
            if (pnFound != nullptr)
                *pnFound = i;
            return pValue;
        }
    }
    if (pnFound != nullptr)
        *pnFound = -1;
    return nullptr;
}
