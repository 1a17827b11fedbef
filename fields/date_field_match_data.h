// The condition of a date field: a comparison kind against a possibly partial date,
// compared partially (a part missing on either side compares equal).
//
// Stored part after the base part: BYTE 0x92, BYTE version 1, BYTE kind, then the date:
// BYTE 0, BYTE present, and when present WORD year, BYTE month, BYTE day (version 0
// held WORD year, BYTE month, BYTE day alone). Text form: "a", the base text form, the
// kind, the date as "year_month_day".
#pragma once

#include "fields/field_match_data.h"
#include "foundation/date.h"

class CDateFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CDateFieldMatchData)
public:
    CDateFieldMatchData();
    explicit CDateFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET, int nKind = 0,
                                 const CDate& date = CDate());

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    // The bounds cover every date the partial comparison accepts: an equal-to 1999
    // condition runs from the year 1999 alone up to 31 December 1999.
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    BOOL MatchesVaryingValues() const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_DATE; }
    void Serialize(CArchive& ar) override;

    int m_nKind;
    CDate m_date;
};
