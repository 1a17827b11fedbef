// The date family's editors: the date part of the field match dialog (template 509) and
// of the field replace dialog (template 510).
#pragma once

#include "fields/date_field_match_data.h"
#include "fields/date_field_replace_data.h"
#include "fields_ui/field_data_editor.h"
#include "ui/date_button.h"

class CDateFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CDateFieldMatchDataEditor(CReg* pContext);

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    void OnDetach(CWnd* pDialog) override;
    UINT GetDialogId() const override;

    CDateFieldMatchData* Working() const { return static_cast<CDateFieldMatchData*>(m_pCondition); }
    CDateButton m_button;
};

class CDateFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CDateFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    void OnDetach(CWnd* pDialog) override;
    UINT GetDialogId() const override;

    CDateFieldReplaceData* Working() const { return static_cast<CDateFieldReplaceData*>(m_pReplace); }
    CDateButton m_findButton;
    CDateButton m_newButton;
};

// Destroys a button's window, if it still has one, so that the next exchange attaches
// it afresh.
void DestroyButtonWindow(CWnd& button);
