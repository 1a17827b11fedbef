// The flag family's editors: the setting part of the field match dialog (template 488)
// and of the field replace dialog (template 489), and the value dialog (template 487).
#pragma once

#include "fields/bool_field_match_data.h"
#include "fields/bool_field_replace_data.h"
#include "fields_ui/field_data_editor.h"
#include "ui/my_dialog.h"

class CBOOLFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CBOOLFieldMatchDataEditor(CReg* pContext);

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL InitControls(CWnd* pDialog) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    UINT GetDialogId() const override;

    CBOOLFieldMatchData* Working() const { return static_cast<CBOOLFieldMatchData*>(m_pCondition); }
};

class CBOOLFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CBOOLFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    BOOL InitControls(CWnd* pDialog) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    UINT GetDialogId() const override;

    CBOOLFieldReplaceData* Working() const { return static_cast<CBOOLFieldReplaceData*>(m_pReplace); }
};

#define IDD_BOOL_FIELD_DLG 487
#define IDC_BOOL_DLG_FALSE 39071
#define IDC_BOOL_DLG_TRUE 39075
#define IDC_BOOL_DLG_NOT_SET 39076

// One flag's setting chosen from its words: 0 FALSE, 1 TRUE, 2 not set.
class CBOOLFieldDlg : public CMyDialog {
public:
    CBOOLFieldDlg(CWnd* pParent, const CStringArray& words);

    BOOL OnInitDialog() override;

    CStringArray m_words;
    int m_nChoice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
