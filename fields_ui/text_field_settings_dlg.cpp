/*
 * Edits the initial text and its three switches for one text field at a time, holding the edits of
 * all fields in memory until OK. The constructor loads one settings entry per settable field.
 * Choosing another field or switching the common-fields filter first saves the controls into the
 * current entry, then shows the new one. Configure runs the dialog, stores the entries in the
 * register and marks it modified if one changed. m_nCurrent links the combo box to the entry being
 * edited, and m_bReady holds the handlers back until the dialog is filled.
 */
#include "fields_ui/text_field_settings_dlg.h"

#include "fields/ent_config.h"
#include "foundation/window_utils.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/message_box.h"

BEGIN_MESSAGE_MAP(CTextFieldSettingsDlg, CMyDialog)
    ON_CBN_SELCHANGE(IDC_TEXT_SETTINGS_FIELD, &CTextFieldSettingsDlg::OnFieldChanged)
    ON_BN_CLICKED(IDC_TEXT_SETTINGS_ON_UPDATE, &CTextFieldSettingsDlg::OnSwitchChanged)
    ON_BN_CLICKED(IDC_TEXT_SETTINGS_ON_IMPORT, &CTextFieldSettingsDlg::OnSwitchChanged)
    ON_BN_CLICKED(IDC_TEXT_SETTINGS_ON_INSERT, &CTextFieldSettingsDlg::OnSwitchChanged)
    ON_EN_CHANGE(IDC_TEXT_SETTINGS_TEXT, &CTextFieldSettingsDlg::OnSwitchChanged)
    ON_BN_CLICKED(IDC_TEXT_SETTINGS_COMMON_ONLY, &CTextFieldSettingsDlg::OnCommonOnlyClicked)
END_MESSAGE_MAP()

CTextFieldSettingsDlg::CTextFieldSettingsDlg(CReg* pReg, CWnd* pParent)
    : CMyDialog(IDD_TEXT_FIELD_SETTINGS, pParent), m_pReg(pReg), m_nCurrent(field_none), m_bCommonOnly(TRUE),
      m_bCommonOffered(FALSE), m_bReady(FALSE)
{
    // Without a register the field lists stay empty, and Current() then finds no entry.
    if (pReg == nullptr)
        return;
    pReg->GetSettableTextFields(m_allFields);
    const CEntConfig* pConfig = pReg->GetConfig();
    for (INT_PTR i = 0; i < m_allFields.GetSize(); ++i) {
        if (pConfig != nullptr && pConfig->m_typicalFields.Contains(m_allFields[i]))
            m_commonFields.Add(m_allFields[i]);
        CTextFieldSettings settings;
        settings.Load(*pReg, m_allFields[i]);
        m_settings.push_back(settings);
    }
    if (m_allFields.GetSize() > 0)
        m_nCurrent = m_allFields[0];
}

CTextFieldSettings* CTextFieldSettingsDlg::Current()
{
    // The position in m_allFields is also the position in m_settings, whatever list the box shows.
    // With fields A, B, C and just C common, C is item 0 in the box but entry 2 here.
    const int nPos = m_allFields.Find(m_nCurrent);
    return nPos >= 0 ? &m_settings[size_t(nPos)] : nullptr;
}

BOOL CTextFieldSettingsDlg::OnInitDialog()
{
    CWnd* pCommon = GetDlgItem(IDC_TEXT_SETTINGS_COMMON_ONLY);
    // Settled before the base call, whose first exchange fills the box through ShownFields() and
    // selects m_nCurrent.
    m_bCommonOffered = pCommon != nullptr && m_commonFields.GetSize() > 0;
    if (m_bCommonOffered)
        m_nCurrent = m_commonFields[0];
    CMyDialog::OnInitDialog();
    if (pCommon != nullptr && !m_bCommonOffered)
        pCommon->EnableWindow(FALSE);
    UpdateTextEnabled();
    // Set last, because filling the controls can itself raise change notifications.
    m_bReady = TRUE;
    return TRUE;
}

void CTextFieldSettingsDlg::FillFields()
{
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_SETTINGS_FIELD));
    if (pBox == nullptr)
        return;
    pBox->ResetContent();
    const CFieldArray& fields = ShownFields();
    int nSelect = 0;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const int nItem = pBox->AddString(m_pReg->GetFieldShortLabel(fields[i]));
        // The field travels with its item, so the handlers need neither the label nor the list
        // position to find it.
        pBox->SetItemData(nItem, DWORD_PTR(fields[i]));
        if (fields[i] == m_nCurrent)
            nSelect = nItem;
    }
    pBox->SetCurSel(nSelect);
    // A current field missing from the shown list gives way to the first item. If B is current and
    // the filter leaves just A, A becomes current, and the exchange goes on with A's entry.
    if (fields.GetSize() > 0)
        m_nCurrent = EField(pBox->GetItemData(nSelect));
}

void CTextFieldSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    // Filling can change m_nCurrent, so it must come before Current() picks the entry.
    if (!pDX->m_bSaveAndValidate)
        FillFields();
    if (m_bCommonOffered)
        DDX_Check(pDX, IDC_TEXT_SETTINGS_COMMON_ONLY, m_bCommonOnly);
    CTextFieldSettings* pSettings = Current();
    if (pSettings == nullptr)
        return;
    // The exchange works on a copy because Fail() throws: a refused text leaves the stored entry
    // as it was.
    CTextFieldSettings working = *pSettings;
    DDX_Check(pDX, IDC_TEXT_SETTINGS_ON_INSERT, working.m_bSetOnInsert);
    DDX_Check(pDX, IDC_TEXT_SETTINGS_ON_UPDATE, working.m_bSetOnUpdate);
    DDX_Check(pDX, IDC_TEXT_SETTINGS_ON_IMPORT, working.m_bSetOnImport);
    DDX_TrimmedText(pDX, IDC_TEXT_SETTINGS_TEXT, working.m_strText, 0, 32767);
    if (pDX->m_bSaveAndValidate) {
        // A switch that is on needs a text to put in; with the three off, an empty text is
        // accepted.
        if ((working.m_bSetOnInsert || working.m_bSetOnUpdate || working.m_bSetOnImport) &&
            working.m_strText.IsEmpty()) {
            pDX->PrepareEditCtrl(IDC_TEXT_SETTINGS_TEXT);
            ShowWarning(nullptr, 0, "Initial value text not given");
            pDX->Fail();
        }
        *pSettings = working;
    }
}

void CTextFieldSettingsDlg::UpdateTextEnabled()
{
    // Read from the controls, since a click is not in the entry until the next exchange.
    const BOOL bAny = IsDlgButtonChecked(IDC_TEXT_SETTINGS_ON_INSERT) == BST_CHECKED ||
                      IsDlgButtonChecked(IDC_TEXT_SETTINGS_ON_UPDATE) == BST_CHECKED ||
                      IsDlgButtonChecked(IDC_TEXT_SETTINGS_ON_IMPORT) == BST_CHECKED;
    EnableDlgItems(this, bAny, IDC_TEXT_SETTINGS_TEXT_LABEL, IDC_TEXT_SETTINGS_TEXT, 0);
}

void CTextFieldSettingsDlg::OnSwitchChanged()
{
    if (m_bReady)
        UpdateTextEnabled();
}

void CTextFieldSettingsDlg::OnFieldChanged()
{
    if (!m_bReady)
        return;
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_TEXT_SETTINGS_FIELD));
    const int nItem = pBox->GetCurSel();
    if (nItem == CB_ERR)
        return;
    const EField nChosen = EField(pBox->GetItemData(nItem));
    if (nChosen == m_nCurrent)
        return;
    // The box already shows the new field, but m_nCurrent still names the old one, so this saves
    // the controls into the old field's entry. Changing m_nCurrent first would write them over the
    // new field's settings.
    if (!UpdateData(TRUE)) {
        // The current field's settings are not acceptable: it stays selected.
        for (int i = 0; i < pBox->GetCount(); ++i)
            if (EField(pBox->GetItemData(i)) == m_nCurrent)
                pBox->SetCurSel(i);
        return;
    }
    m_nCurrent = nChosen;
    UpdateData(FALSE);
    UpdateTextEnabled();
}

void CTextFieldSettingsDlg::OnCommonOnlyClicked()
{
    if (!m_bReady || !m_bCommonOffered)
        return;
    if (!UpdateData(TRUE)) {
        // The failed exchange has already put the clicked state into m_bCommonOnly, so its
        // opposite is what the box showed before. A click that checked the box left TRUE here, and
        // the box goes back to unchecked.
        CheckDlgButton(IDC_TEXT_SETTINGS_COMMON_ONLY, m_bCommonOnly ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    m_bCommonOnly = IsDlgButtonChecked(IDC_TEXT_SETTINGS_COMMON_ONLY) == BST_CHECKED;
    UpdateData(FALSE);
    UpdateTextEnabled();
}

BOOL CTextFieldSettingsDlg::Configure(CReg* pReg, CWnd* pParent)
{
    CTextFieldSettingsDlg dialog(pReg, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    BOOL bChanged = FALSE;
    // The |= does not short-circuit, so Store runs for each field even after one has reported a
    // change.
    for (INT_PTR i = 0; i < dialog.m_allFields.GetSize(); ++i)
        bChanged |= dialog.m_settings[size_t(i)].Store(*pReg, dialog.m_allFields[i]);
    if (bChanged)
        pReg->MarkSettingsModified();
    return bChanged;
}
