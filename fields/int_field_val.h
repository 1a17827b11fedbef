// The value of a count field: a whole number from -999,999,999 to 999,999,999.
//
// Every setter that would store a number outside that range makes the value not set.
#pragma once

#include "fields/typed_field_val.h"

// Stands for an empty number box; outside the range, so never a set value.
constexpr int NO_NUMBER = 1000000000;
constexpr int MAX_COUNT_VALUE = 999999999;

class CIntFieldVal : public CTypedFieldVal<CIntFieldVal, int> {
    DECLARE_DYNCREATE(CIntFieldVal)
public:
    explicit CIntFieldVal(EField nField = field_none);

    static int CompareValues(const int& a, const int& b) { return CompareOrdered(a, b); }
    static BOOL IsInRange(int nValue) { return nValue >= -MAX_COUNT_VALUE && nValue <= MAX_COUNT_VALUE; }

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
    EFieldKind GetKind() const override { return FIELD_KIND_INT; }
    CString GetXmlTypeName() const override;
    CString GetXmlValue() const override;

    // Stores the number; not set when it is outside the range.
    void SetNumber(int nValue);
};
