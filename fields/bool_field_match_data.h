// The condition of a flag field: setting 0 FALSE, 1 TRUE, 2 either setting.
//
// Stored part after the base part: BYTE 0x8B, BYTE version 0, BYTE setting. Text form:
// "a", the base text form, the setting as "f", "t" or "i".
#pragma once

#include "fields/field_match_data.h"

class CBOOLFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CBOOLFieldMatchData)
public:
    CBOOLFieldMatchData();
    explicit CBOOLFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET, int nSetting = 0);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_FLAG; }
    void Serialize(CArchive& ar) override;

    // Whether a set flag of that setting satisfies the mode-0 test; "either setting"
    // accepts both, as its description says.
    BOOL AcceptsSetting(BOOL bSetting) const;

    int m_nSetting;
};
