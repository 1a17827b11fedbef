// The search-and-replace setting of a currency field (it has no stored form).
#pragma once

#include "fields/field_replace_data.h"
#include "foundation/currency_amount.h"

class CCurrencyFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNCREATE(CCurrencyFieldReplaceData)
public:
    // Both amounts zero with a value.
    explicit CCurrencyFieldReplaceData(EField nField = field_none);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    void GetSettings(CFieldReplaceSettings& settings) const override;
    void SetSettings(const CFieldReplaceSettings& settings) override;
    EFieldKind GetKind() const override { return FIELD_KIND_CURRENCY; }

    int m_nMode;   // 0 the operator holds, 1 any amount, 2 not set
    BOOL m_bClear; // the replacement empties the field
    int m_nOperator;
    CCurrencyAmount m_findAmount;
    CCurrencyAmount m_newAmount;
};
