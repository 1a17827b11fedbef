// The value of a link field: the record number of the linked record.
//
// Ordering, matching and the context text look through the register that holds the
// value at the linked record (fields/ref_field_link.h), so every caller going through
// the value interface sees links by their linked records.
#pragma once

#include "fields/typed_field_val.h"

class CRefFieldVal : public CTypedFieldVal<CRefFieldVal, DWORD> {
    DECLARE_DYNCREATE(CRefFieldVal)
public:
    explicit CRefFieldVal(EField nField = field_none);

    static int CompareValues(const DWORD& a, const DWORD& b) { return CompareOrdered(a, b); }
    int Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pRegister = nullptr,
                int nWhich = 0) const override;
    int CompareInContext(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pContext,
                         int nWhich = 0) const override;
    BOOL Matches(const CFieldMatchData* pCondition, CReg* pRegister = nullptr, int nWhich = 0) const override;
    CFieldCompareData* CreateCompareData(EField nField, CReg* pContext = nullptr, BOOL bDynamic = FALSE) const override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetTextInContext(CReg* pContext, const CFieldCompareData* pContextKey = nullptr) const override;
    // In field codes a link shows the linked record's display name.
    CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const override;
    // A record number means nothing outside its database: a link has no fixed text.
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_LINK; }
};
