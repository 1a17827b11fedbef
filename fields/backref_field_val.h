// The value of a back-reference field: how many records link to this one through
// given link slots. Computed for display only: never stored, searched, sorted on,
// replaced or imported.
#pragma once

#include "fields/field_val.h"

class CBackrefFieldVal : public CFieldVal {
    DECLARE_DYNCREATE(CBackrefFieldVal)
public:
    explicit CBackrefFieldVal(EField nField = field_none, int nCount = 0);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pOther) override;
    int Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pRegister = nullptr,
                int nWhich = 0) const override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetText() const override;
    int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values) override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_BACKREF; }

    // Sets the count and marks the value set.
    void SetCount(int nCount);

    int m_nCount;
};
