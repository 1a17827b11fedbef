/*
 * Extends the print dialog into one that writes picture files. The constructor gives the base
 * class its own dialog template and switches on saving to files; DoDataExchange() then moves the
 * extra fields between the controls and inherited members.
 */
#include "forms/doc_form_save_dlg.h"

#include "foundation/file_kinds.h"
#include "platform/gui/data_exchange.h"
#include "render/printer_data.h"
#include "ui/my_data_exchange.h"

namespace {

const char* const kFileNameHelp = "This is the name of the bitmap file(s) to be generated. If the displayed form has "
                                  "more than one page, multiple files will be created with suffix _1, _2 etc.";

} // namespace

CDocFormSaveDlg::CDocFormSaveDlg(CRegDoc* pDoc, LPCTSTR pszFormName, LPCTSTR pszFormText, CRegIndex* pIndex,
                                 DWORD nRecord, int nScopeMode, CWnd* pParent)
    : CDocFormPrintDlg(IDD_SAVE_FORM_AS, pDoc, pszFormName, pszFormText, pIndex, nRecord, nScopeMode, pParent)
{
    m_bSaveToFiles = TRUE;
}

void CDocFormSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CDocFormPrintDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FORM_SAVE_MARGIN, m_nMargin);
    // Has to follow the exchange of the margin directly, since a failed check returns the focus to
    // the control exchanged last. Both limits are allowed: 600 passes, 601 does not.
    DDV_MinMaxInt(pDX, m_nMargin, 0, MAX_MARGIN);
    SetBuddySpinRange(this, IDC_FORM_SAVE_MARGIN, 0, MAX_MARGIN);
    DDX_Check(pDX, IDC_FORM_SAVE_PAPER_EDGE, m_bPaperEdge);
    // The exchange runs on loading and again on saving, but a control can be subclassed only once.
    if (m_fileNameEdit.GetSafeHwnd() == nullptr)
        m_fileNameEdit.SubclassDlgItem(IDC_FORM_SAVE_FILE_NAME, this);
    DDX_BrowseFileButton(pDX, IDC_FORM_SAVE_FILE_NAME, m_browse, kFileNameHelp, FALSE, "Save Form As", nullptr, nullptr,
                         0, FILEKIND_BITMAP, nullptr, 0, 0, 0);
    DDX_FileNameEdit(pDX, IDC_FORM_SAVE_FILE_NAME, m_strOutputPath, FILEKIND_BITMAP, nullptr, 0,
                     NAMECHECK_FILE | NAMECHECK_REQUIRED | NAMECHECK_CONFIRM_OVERWRITE, "%s", "the picture file");
    DDX_MyComboBox(pDX, IDC_FORM_SAVE_SIZE, m_sizeCombo);
    // The choice runs from 0 to 9, both included, hence ten presets.
    DDX_ComboChoice(pDX, 0, 9, IDC_FORM_SAVE_SIZE, m_nSizePreset, PICTURE_FILE_SIZE_PRESETS);
    // The edit field and its colour button are attached under the same id before the colour value
    // is exchanged through it.
    DDX_MyControl(pDX, IDC_FORM_SAVE_BACKGROUND, m_backgroundField);
    DDX_ColourButton(pDX, IDC_FORM_SAVE_BACKGROUND, m_backgroundButton, "This is the background 'paper' ~colour~.",
                     "White");
    DDX_ColourValue(pDX, IDC_FORM_SAVE_BACKGROUND, m_crBackground);
}
