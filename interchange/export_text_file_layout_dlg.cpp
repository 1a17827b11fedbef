/*
 * Edits a copy of a text export layout, which the caller reads back after OK. The data exchange
 * moves the settings through local variables and the column picker and writes m_layout at the end,
 * while EnableControls switches the fields on and off by the state of the mode and "other"
 * buttons. The two have to follow the same rule: the exchange must not demand a value from a field
 * that is switched off.
 */
#include "interchange/export_text_file_layout_dlg.h"

#include "foundation/window_utils.h"
#include "interchange/export_ids.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"

namespace {

constexpr int kMaxTextChars = 32767;

// In columns mode an "Other:" choice needs exactly one character.
void ExchangeOtherCharacter(CDataExchange* pDX, int nId, CString& strText, BOOL bRequired)
{
    DDX_Text(pDX, nId, strText);
    // A field that isn't in use passes with any text, even none, so an empty "other" field can't
    // block OK while tab or comma is chosen.
    if (!pDX->m_bSaveAndValidate || !bRequired || strText.GetLength() == 1)
        return;
    ShowWarning(nullptr, 0, "%s", "Please enter exactly one character.");
    // Fail gives the focus to the control prepared last and then throws, so this call has to come
    // before it, and the rest of the exchange doesn't run.
    pDX->PrepareEditCtrl(nId);
    pDX->Fail();
}

} // namespace

BEGIN_MESSAGE_MAP(CExportTextFileLayoutDlg, CRegConfigObjectDlg)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_EXPANSION_MODE, &CExportTextFileLayoutDlg::OnModeChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_COLUMNS_MODE, &CExportTextFileLayoutDlg::OnModeChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_DELIM_TAB, &CExportTextFileLayoutDlg::OnRadioChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_DELIM_COMMA, &CExportTextFileLayoutDlg::OnRadioChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_DELIM_OTHER, &CExportTextFileLayoutDlg::OnRadioChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_QUOTE_NONE, &CExportTextFileLayoutDlg::OnRadioChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_QUOTE_SINGLE, &CExportTextFileLayoutDlg::OnRadioChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_QUOTE_DOUBLE, &CExportTextFileLayoutDlg::OnRadioChoice)
    ON_BN_CLICKED(IDC_EXPORT_LAYOUT_QUOTE_OTHER, &CExportTextFileLayoutDlg::OnRadioChoice)
END_MESSAGE_MAP()

CExportTextFileLayoutDlg::CExportTextFileLayoutDlg(const CExportTextFileLayout& layout, CReg* pReg, CWnd* pParent)
    : CRegConfigObjectDlg(pReg, IDD_EXPORT_TEXT_FILE_LAYOUT, pParent), m_layout(layout), m_columnCtrls(pReg)
{
    m_columnCtrls.Init(this);
}

BOOL CExportTextFileLayoutDlg::OnInitDialog()
{
    CRegConfigObjectDlg::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    m_columnCtrls.AttachHandlers();
    EnableControls();
    return TRUE;
}

void CExportTextFileLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CRegConfigObjectDlg::DoDataExchange(pDX);
    // The radio group's first button is expansion, so the index is the reverse of the flag: 0 for
    // expansion, 1 for columns. bExpansion is taken after the exchange and so follows the buttons
    // when saving.
    int nColumnsMode = m_layout.m_bTextExpansionMode ? 0 : 1;
    DDX_Radio(pDX, IDC_EXPORT_LAYOUT_EXPANSION_MODE, nColumnsMode);
    const BOOL bExpansion = nColumnsMode == 0;

    CString strExpansion = m_layout.m_strExpansionText;
    DDX_TrimmedText(pDX, IDC_EXPORT_LAYOUT_EXPANSION, strExpansion, pDX->m_bSaveAndValidate && bExpansion ? 1 : 0,
                    kMaxTextChars);

    // For filling the dialog only: when saving, the picker holds the user's edited list, and
    // copying here would put the old columns back over it.
    if (!pDX->m_bSaveAndValidate)
        m_columnCtrls.m_columns.Copy(m_layout.m_columns);
    m_columnCtrls.DoDataExchange(pDX, !bExpansion);

    // The button's index is stored as the enum value, so the buttons have to stand in the enum's
    // order: tab, comma, other. The quotation group below works the same way.
    int nDelimiter = m_layout.m_nDelimiter;
    DDX_Radio(pDX, IDC_EXPORT_LAYOUT_DELIM_TAB, nDelimiter);
    CString strOtherDelimiter = m_layout.m_strOtherDelimiter;
    ExchangeOtherCharacter(pDX, IDC_EXPORT_LAYOUT_DELIM_OTHER_TEXT, strOtherDelimiter,
                           !bExpansion && nDelimiter == CExportTextFileLayout::DELIMITER_OTHER);
    int nQuotation = m_layout.m_nQuotation;
    DDX_Radio(pDX, IDC_EXPORT_LAYOUT_QUOTE_NONE, nQuotation);
    CString strOtherQuotation = m_layout.m_strOtherQuotation;
    ExchangeOtherCharacter(pDX, IDC_EXPORT_LAYOUT_QUOTE_OTHER_TEXT, strOtherQuotation,
                           !bExpansion && nQuotation == CExportTextFileLayout::QUOTATION_OTHER);
    // A third-state flag, 2, becomes 1 here and is saved as plainly set.
    int nHeadings = m_layout.m_bIncludeHeadings ? 1 : 0;
    DDX_Check(pDX, IDC_EXPORT_LAYOUT_HEADINGS, nHeadings);
    int nRemoveAccents = m_layout.m_bRemoveDiacriticalMarks ? 1 : 0;
    DDX_Check(pDX, IDC_EXPORT_LAYOUT_REMOVE_ACCENTS, nRemoveAccents);

    // Reached only when no check above has failed, so a refused entry leaves m_layout as it was.
    // The settings of the mode not chosen are stored as well, and a later switch back finds them
    // again.
    if (pDX->m_bSaveAndValidate) {
        m_layout.m_bTextExpansionMode = bExpansion;
        m_layout.m_strExpansionText = strExpansion;
        m_layout.m_columns.Copy(m_columnCtrls.m_columns);
        m_layout.m_nDelimiter = nDelimiter;
        m_layout.m_strOtherDelimiter = strOtherDelimiter;
        m_layout.m_nQuotation = nQuotation;
        m_layout.m_strOtherQuotation = strOtherQuotation;
        m_layout.m_bIncludeHeadings = nHeadings;
        m_layout.m_bRemoveDiacriticalMarks = nRemoveAccents;
    }
}

void CExportTextFileLayoutDlg::OnModeChoice() { EnableControls(); }

void CExportTextFileLayoutDlg::OnRadioChoice() { EnableControls(); }

void CExportTextFileLayoutDlg::EnableControls()
{
    const BOOL bColumns = IsDlgButtonChecked(IDC_EXPORT_LAYOUT_COLUMNS_MODE) == BST_CHECKED;
    if (CWnd* pExpansion = GetDlgItem(IDC_EXPORT_LAYOUT_EXPANSION))
        pExpansion->EnableWindow(!bColumns);
    for (int nId : {IDC_PICKER_AVAILABLE, IDC_PICKER_CHOSEN, IDC_PICKER_COMMON_ONLY, IDC_EXPORT_LAYOUT_HEADINGS})
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bColumns);
    EnableRadioGroup(this, IDC_EXPORT_LAYOUT_DELIM_TAB, bColumns);
    EnableRadioGroup(this, IDC_EXPORT_LAYOUT_QUOTE_NONE, bColumns);
    // The buttons follow their lists' selections while the lists are in use.
    if (bColumns) {
        m_columnCtrls.m_pair.m_available.m_depCtrls.Update();
        m_columnCtrls.m_pair.m_chosen.m_depCtrls.Update();
    } else {
        // In expansion mode the lists are off, so their buttons are switched off outright,
        // whatever is selected.
        for (int nId : {IDC_PICKER_ADD, IDC_PICKER_REMOVE, IDC_PICKER_UP, IDC_PICKER_DOWN, IDC_PICKER_EDIT})
            if (CWnd* pControl = GetDlgItem(nId))
                pControl->EnableWindow(FALSE);
    }
    // Needs both columns mode and the "other" button, the same condition under which the data
    // exchange demands one character.
    if (CWnd* pOther = GetDlgItem(IDC_EXPORT_LAYOUT_DELIM_OTHER_TEXT))
        pOther->EnableWindow(bColumns && IsDlgButtonChecked(IDC_EXPORT_LAYOUT_DELIM_OTHER) == BST_CHECKED);
    if (CWnd* pOther = GetDlgItem(IDC_EXPORT_LAYOUT_QUOTE_OTHER_TEXT))
        pOther->EnableWindow(bColumns && IsDlgButtonChecked(IDC_EXPORT_LAYOUT_QUOTE_OTHER) == BST_CHECKED);
}
