// The value of a currency field: an amount. Storing an amount also sets the not-set
// flag from it: not set exactly when the amount has no value.
#pragma once

#include "fields/typed_field_val.h"
#include "foundation/currency_amount.h"

class CEnt;

class CCurrencyFieldVal : public CTypedFieldVal<CCurrencyFieldVal, CCurrencyAmount> {
    DECLARE_DYNCREATE(CCurrencyFieldVal)
public:
    explicit CCurrencyFieldVal(EField nField = field_none);

    static int CompareValues(const CCurrencyAmount& a, const CCurrencyAmount& b) { return a.Compare(b); }

    BOOL IsEqual(const CCloneableObject* pOther) const override;
    BOOL Matches(const CFieldMatchData* pCondition, CReg* pRegister = nullptr, int nWhich = 0) const override;
    CFieldCompareData* CreateCompareData(EField nField, CReg* pContext = nullptr, BOOL bDynamic = FALSE) const override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetText() const override;
    CString GetEditText() const override;
    int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values) override;
    CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_CURRENCY; }
    CString GetXmlTypeName() const override;
    CString GetXmlValue() const override;
    // The attribute text of the interchange type and value.
    static CString GetXmlAttributes();

    void SetAmount(const CCurrencyAmount& amount);
    // Every way of storing an amount keeps the rule above.
    void SetValue(const CCurrencyAmount& amount) { SetAmount(amount); }
    // The amount of a currency field of a record (no value when it has none).
    static CCurrencyAmount GetAmount(const CEnt* pEnt, EField nField, int nWhich);
    // The colour name after "#" of the list pattern that applies, or empty.
    CString GetListColourName() const;
};

// Whether two amounts are the same: has-value flags agreeing and equal amounts.
BOOL IsSameAmount(const CCurrencyAmount& a, const CCurrencyAmount& b);
