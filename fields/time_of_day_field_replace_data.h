// The search-and-replace setting of a time-of-day field (it has no stored form).
#pragma once

#include "fields/field_replace_data.h"
#include "foundation/time_of_day.h"

class CTimeOfDayFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNCREATE(CTimeOfDayFieldReplaceData)
public:
    // Proposes the current time as both the match time and the new time.
    explicit CTimeOfDayFieldReplaceData(EField nField = field_none);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    void GetSettings(CFieldReplaceSettings& settings) const override;
    void SetSettings(const CFieldReplaceSettings& settings) override;
    EFieldKind GetKind() const override { return FIELD_KIND_TIME_OF_DAY; }

    int m_nMode;   // 0 the comparison holds, 1 any set value, 2 not set
    BOOL m_bClear; // the value is replaced by no value
    int m_nKind;
    CTimeOfDay m_matchTime;
    CTimeOfDay m_newTime;
};
