// The count family's editors: the number part of the field match dialog (template 589)
// and of the field replace dialog (template 590).
#pragma once

#include "fields/int_field_match_data.h"
#include "fields/int_field_replace_data.h"
#include "fields_ui/field_data_editor.h"

// The range of a count field's value.
#define INT_FIELD_MIN (-999999999)
#define INT_FIELD_MAX 999999999

class CIntFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CIntFieldMatchDataEditor(CReg* pContext);

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL InitControls(CWnd* pDialog) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    UINT GetDialogId() const override;

    CIntFieldMatchData* Working() const { return static_cast<CIntFieldMatchData*>(m_pCondition); }
};

class CIntFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CIntFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    BOOL InitControls(CWnd* pDialog) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    UINT GetDialogId() const override;

    CIntFieldReplaceData* Working() const { return static_cast<CIntFieldReplaceData*>(m_pReplace); }
};

// Makes the up-down control after a number box its buddy, over the count range.
void AttachCountSpin(CWnd* pDialog, int nBoxId);
