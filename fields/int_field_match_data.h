// The condition of a count field: a comparison kind against a number.
//
// Stored part after the base part: BYTE 0xA3, BYTE version 0, BYTE kind, DWORD number.
// Text form: "a", the base text form, the kind, the number.
#pragma once

#include "fields/field_match_data.h"

class CIntFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CIntFieldMatchData)
public:
    CIntFieldMatchData();
    explicit CIntFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET, int nKind = 0, int nNumber = 0);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    BOOL MatchesVaryingValues() const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_INT; }
    void Serialize(CArchive& ar) override;

    int m_nKind;
    int m_nNumber;
};
