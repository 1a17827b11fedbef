// The condition of a time-of-day field: a comparison kind against a time.
//
// Stored part after the base part: BYTE 0x9E, BYTE version 0, BYTE kind, WORD minutes
// plus one (0 for no time). Text form: "a", the base text form, the kind, the minutes.
#pragma once

#include "fields/field_match_data.h"
#include "foundation/time_of_day.h"

class CTimeOfDayFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CTimeOfDayFieldMatchData)
public:
    CTimeOfDayFieldMatchData();
    explicit CTimeOfDayFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET, int nKind = 0,
                                      CTimeOfDay time = CTimeOfDay());

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    BOOL MatchesVaryingValues() const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_TIME_OF_DAY; }
    void Serialize(CArchive& ar) override;

    int m_nKind;
    CTimeOfDay m_time;
};
