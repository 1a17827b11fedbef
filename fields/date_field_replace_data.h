// The search-and-replace setting of a date field (it has no stored form).
#pragma once

#include "fields/field_replace_data.h"
#include "foundation/date.h"

class CDateFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNCREATE(CDateFieldReplaceData)
public:
    // Find mode 2, both dates today.
    explicit CDateFieldReplaceData(EField nField = field_none);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    void GetSettings(CFieldReplaceSettings& settings) const override;
    void SetSettings(const CFieldReplaceSettings& settings) override;
    EFieldKind GetKind() const override { return FIELD_KIND_DATE; }

    // Applies the setting to a date: TRUE when the replacement date was put in. The new
    // not-set state (1 not set, 0 set) is written only when the value qualifies and is
    // cleared or given the replacement date.
    BOOL Apply(BOOL bNotSet, CDate& date, int& nNewNotSet) const;

    int m_nMode;   // 0 the comparison holds, 1 any set value, 2 not set
    BOOL m_bClear; // the value is replaced with no date
    int m_nKind;
    CDate m_findDate;
    CDate m_newDate;
};
