// The search-and-replace setting of a count field (it has no stored form).
#pragma once

#include "fields/field_replace_data.h"

class CIntFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNCREATE(CIntFieldReplaceData)
public:
    explicit CIntFieldReplaceData(EField nField = field_none);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    void GetSettings(CFieldReplaceSettings& settings) const override;
    void SetSettings(const CFieldReplaceSettings& settings) override;
    EFieldKind GetKind() const override { return FIELD_KIND_INT; }

    int m_nMode;   // 0 the comparison holds, 1 any set value, 2 not set
    BOOL m_bClear; // the value is replaced by no value
    int m_nKind;
    int m_nMatchNumber;
    int m_nNewNumber;
};
