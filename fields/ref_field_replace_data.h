// The replace setting of a link field: which links qualify (to a given record, to any
// record, or not set) and what they become (a replacement record, or cleared). Lives
// only while a replace command runs; never stored.
#pragma once

#include "fields/field_replace_data.h"

class CRefFieldVal;

class CRefFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNAMIC(CRefFieldReplaceData)
public:
    CRefFieldReplaceData();
    explicit CRefFieldReplaceData(EField nField);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    EFieldKind GetKind() const override { return FIELD_KIND_LINK; }
    // Whether the editor offers clearing: unless the field is required. Raises the
    // invalid-argument exception when the field links to no register.
    BOOL IsClearAllowed(CReg* pContext) const;

    // Applies the setting to a link value; TRUE when the value changed.
    BOOL Apply(CRefFieldVal& value) const;

    int m_nFindMode; // 0 a given record, 1 any record, 2 not set
    BOOL m_bClear;
    DWORD m_nFindRecord;
    DWORD m_nReplacementRecord;
};
