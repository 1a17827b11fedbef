// CTextFieldSettingsDlg: "Configure Text Field Settings". For each text field that can
// take one, the initial text put into the field when records are added, updated or
// imported without a value, and the three switches that say when.
#pragma once

#include "fields/field_array.h"
#include "fields/text_field_settings.h"
#include "ui/my_dialog.h"

#include <vector>

class CReg;

#define IDD_TEXT_FIELD_SETTINGS 704
#define IDC_TEXT_SETTINGS_FIELD 40520
#define IDC_TEXT_SETTINGS_TEXT_LABEL 40521
#define IDC_TEXT_SETTINGS_TEXT 40522
#define IDC_TEXT_SETTINGS_ON_UPDATE 40523
#define IDC_TEXT_SETTINGS_ON_IMPORT 40524
#define IDC_TEXT_SETTINGS_ON_INSERT 40525
#define IDC_TEXT_SETTINGS_COMMON_ONLY 40572

class CTextFieldSettingsDlg : public CMyDialog {
public:
    CTextFieldSettingsDlg(CReg* pReg, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // Runs the dialog over the register's settings and, after OK, stores every field's
    // settings (the register and its database marked modified when any changed); TRUE
    // when any changed.
    static BOOL Configure(CReg* pReg, CWnd* pParent);

    CReg* m_pReg;
    CFieldArray m_allFields;
    CFieldArray m_commonFields;
    // One entry per field of m_allFields.
    std::vector<CTextFieldSettings> m_settings;
    EField m_nCurrent;
    BOOL m_bCommonOnly;
    BOOL m_bCommonOffered;
    BOOL m_bReady;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFieldChanged();
    afx_msg void OnSwitchChanged();
    afx_msg void OnCommonOnlyClicked();
    void FillFields();
    void UpdateTextEnabled();
    const CFieldArray& ShownFields() const { return m_bCommonOnly && m_bCommonOffered ? m_commonFields : m_allFields; }
    CTextFieldSettings* Current();
    DECLARE_MESSAGE_MAP()
};
