// The value of an import column that is read and dropped ("Ignore Field", field 1):
// never set, never decoded, stored, searched, sorted on or replaced. It only stands in
// the column's place so that the column keeps its position in an import layout.
#pragma once

#include "fields/field_val.h"

class CIgnoreFieldVal : public CFieldVal {
    DECLARE_DYNCREATE(CIgnoreFieldVal)
public:
    CIgnoreFieldVal();

    CCloneableObject* Clone() const override;
    void CopyFrom(const CFieldVal* pOther) override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_IGNORE; }
};
