// The search-and-replace setting base of the field-value family.
#pragma once

#include "fields/field_ids.h"
#include "foundation/cloneable_object.h"

class CFieldReplaceDataEditor;
class CFieldVal;
class CReg;

// The settings record that a replace editor fills; families add their own fields.
struct CFieldReplaceSettings
{
    EField m_nField = field_none;
};

class CFieldReplaceData : public CCloneableObject
{
    DECLARE_DYNAMIC(CFieldReplaceData)
public:
    CFieldReplaceData();
    explicit CFieldReplaceData(EField nField);
    ~CFieldReplaceData() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    virtual void InitFromValue(const CFieldVal* pValue) = 0;
    virtual void GetSettings(CFieldReplaceSettings& settings) const;
    virtual void SetSettings(const CFieldReplaceSettings& settings);
    virtual CFieldReplaceDataEditor* CreateEditor(CReg* pContext, int nOption) const = 0;

    EField m_nField;
};
