// The search-and-replace setting of a flag field (it has no stored form).
#pragma once

#include "fields/field_replace_data.h"

class CBOOLFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNCREATE(CBOOLFieldReplaceData)
public:
    explicit CBOOLFieldReplaceData(EField nField = field_none);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    void GetSettings(CFieldReplaceSettings& settings) const override;
    void SetSettings(const CFieldReplaceSettings& settings) override;
    EFieldKind GetKind() const override { return FIELD_KIND_FLAG; }

    // 0 the flag is set to the find setting (a flag that is not set counts as FALSE
    // here), 1 either setting, 2 not set.
    int m_nMode;
    BOOL m_bClear;
    BOOL m_bFindSetting;
    BOOL m_bNewSetting;
};
