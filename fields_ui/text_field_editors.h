// The text family's editors: the text part of the field match dialog (template 664) and
// of the field replace dialog (template 665), and the value dialog (templates 666, 667).
#pragma once

#include "fields/text_field_match_data.h"
#include "fields/text_field_replace_data.h"
#include "fields_ui/field_data_editor.h"
#include "ui/my_dialog.h"

class CTextFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CTextFieldMatchDataEditor(CReg* pContext);

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    UINT GetDialogId() const override;

    CTextFieldMatchData* Working() const { return static_cast<CTextFieldMatchData*>(m_pCondition); }
};

class CTextFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CTextFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    BOOL OnInitDialog(CWnd* pDialog) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    UINT GetDialogId() const override;
    BOOL OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CTextFieldReplaceData* Working() const { return static_cast<CTextFieldReplaceData*>(m_pReplace); }
    // Non-zero while the editor itself changes control states.
    int m_nNesting;
    CWnd* m_pHost;
};

#define IDD_TEXT_FIELD_DLG_MULTILINE 666
#define IDD_TEXT_FIELD_DLG 667
#define IDC_TEXT_FIELD_DLG_EDIT 40174

// One text edited in the "Edit Field" dialog, on one line or several.
class CTextFieldDlg : public CMyDialog {
public:
    CTextFieldDlg(CWnd* pParent, BOOL bMultiLine);

    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
