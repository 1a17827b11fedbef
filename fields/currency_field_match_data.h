// The condition of a currency field: an operator against an amount.
//
// Stored part after the base part: BYTE 0x94, BYTE version 1, BYTE operator, then the
// amount: BYTE 0, BYTE present, and when present its DWORD packed word (version 0 held
// the packed word alone). Text form: "a", the base text form, the operator, the amount's
// text ("t" or "f" for its has-value flag, "_", the amount as [-]units.hundredths).
#pragma once

#include "fields/field_match_data.h"
#include "foundation/currency_amount.h"

class CCurrencyFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CCurrencyFieldMatchData)
public:
    CCurrencyFieldMatchData();
    explicit CCurrencyFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET, int nOperator = 0,
                                     const CCurrencyAmount& amount = CCurrencyAmount());

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    BOOL MatchesVaryingValues() const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_CURRENCY; }
    void Serialize(CArchive& ar) override;

    int m_nOperator;
    CCurrencyAmount m_amount;
};

// The amount's text form and its reader.
CString FormatCurrencyKeyText(const CCurrencyAmount& amount);
BOOL ParseCurrencyKeyText(LPCTSTR pszText, CCurrencyAmount& amount);
