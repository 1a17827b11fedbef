/*
 * Edits copies of the parallel term arrays, so the program's own values change only after OK. One
 * index names a term in all the arrays, and each list line carries it as item data. SetValue keeps
 * the array, the list line and, on a reset, the edit box in step, while ShowDetails fills the
 * fields for the selected term. m_nUpdating is above zero while code writes to the controls, and
 * the handlers then do nothing. EditTerminology copies the definitions in, runs the dialog and
 * stores the result.
 */
#include "app/terms_dlg.h"

#include "document/kn_doc.h"
#include "foundation/term_definitions.h"
#include "platform/gui/data_exchange.h"
#include "ui/list_or_combo_ref.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CTermsDlg, CMyDialog)
    ON_LBN_SELCHANGE(IDC_TERM_LIST, &CTermsDlg::OnSelChange)
    ON_EN_CHANGE(IDC_TERM_VALUE, &CTermsDlg::OnValueChange)
    ON_BN_CLICKED(IDC_TERM_RESET, &CTermsDlg::OnResetTerm)
    ON_BN_CLICKED(IDC_TERM_RESET_ALL, &CTermsDlg::OnResetAllTerms)
END_MESSAGE_MAP()

CTermsDlg::CTermsDlg(UINT templateId, CWnd* parent)
    : CMyDialog(templateId, parent), m_bSaveWithDatabase(FALSE), m_nUpdating(0)
{}

void CTermsDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_TERM_LIST, m_list);
    DDX_Check(pDX, IDC_TERM_SAVE_WITH_DATABASE, m_bSaveWithDatabase);
}

BOOL CTermsDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    FillList(0);
    // The list keeps the focus.
    return FALSE;
}

CString CTermsDlg::GetDefault(int term) const
{
    CString value;
    if (m_defaults.Lookup(m_aTokens[term], value))
        return value;
    return m_aTokens[term];
}

static CString TermLine(const CString& description, const CString& value) { return description + ":\t" + value; }

void CTermsDlg::FillList(int selection)
{
    ++m_nUpdating;
    m_list.ResetContent();
    for (int i = 0; i < m_aTokens.GetSize(); ++i) {
        const int at = m_list.AddString(TermLine(m_aDescriptions[i], m_aValues[i]));
        m_list.SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    CListOrComboRef(&m_list).FitTabStops();
    if (m_list.GetCount() > 0) {
        // A selection past the end falls back to the last line: 7 becomes 4 in a list of five.
        m_list.SetCurSel(std::min(selection, m_list.GetCount() - 1));
        m_list.SetTopIndex(m_list.GetCurSel());
    }
    m_list.SetFocus();
    --m_nUpdating;
    ShowDetails();
}

int CTermsDlg::SelectedTerm() const
{
    const int selection = m_list.GetCurSel();
    if (selection < 0)
        return -1;
    const auto term = static_cast<int>(m_list.GetItemData(selection));
    // Item data that is no valid index, such as the -1 of a failed read, counts as no selection.
    return term >= 0 && term < m_aTokens.GetSize() ? term : -1;
}

void CTermsDlg::ShowDetails()
{
    const int term = SelectedTerm();
    if (term < 0)
        return;
    // Setting the edit box's text can raise its change notification, which would otherwise run
    // SetValue and rebuild the list line just for showing a term.
    ++m_nUpdating;
    SetDlgItemText(IDC_TERM_NAME, m_aDescriptions[term]);
    SetDlgItemText(IDC_TERM_VALUE, m_aValues[term]);
    CString comments = m_aHelpTexts[term];
    // The flag array may be shorter than the token array; terms past its end get no note.
    if (term < m_aTitleCase.GetSize() && m_aTitleCase[term] != 0) {
        if (!comments.IsEmpty())
            comments += "\n\nNOTE: ";
        comments += "Enter the value in Title Case, i.e. with the first letter of each word in capitals.";
    }
    SetDlgItemText(IDC_TERM_COMMENTS, comments);
    const CString fallback = GetDefault(term);
    SetDlgItemText(IDC_TERM_DEFAULT, fallback.IsEmpty() ? CString("no default") : "''" + fallback + "''");
    --m_nUpdating;
}

void CTermsDlg::SetValue(const CString& value, BOOL updateEdit)
{
    // Both are read before the line is deleted, because deleting the selected line also loses the
    // selection.
    const int selection = m_list.GetCurSel();
    const int term = SelectedTerm();
    if (term < 0)
        return;
    ++m_nUpdating;
    m_aValues[term] = value;
    // The line stays where it was, even where the new text would sort elsewhere.
    m_list.DeleteString(static_cast<UINT>(selection));
    const int at = m_list.InsertString(selection, TermLine(m_aDescriptions[term], value));
    m_list.SetItemData(at, static_cast<DWORD_PTR>(term));
    m_list.SetCurSel(at);
    CListOrComboRef(&m_list).FitTabStops();
    // While the user types, the box already holds the text, and setting it again would throw the
    // caret back to the start.
    if (updateEdit)
        SetDlgItemText(IDC_TERM_VALUE, value);
    --m_nUpdating;
}

void CTermsDlg::OnSelChange()
{
    if (m_nUpdating == 0)
        ShowDetails();
}

void CTermsDlg::OnValueChange()
{
    if (m_nUpdating != 0)
        return;
    CString value;
    GetDlgItemText(IDC_TERM_VALUE, value);
    SetValue(value, FALSE);
}

void CTermsDlg::OnResetTerm()
{
    if (m_nUpdating != 0)
        return;
    const int term = SelectedTerm();
    if (term >= 0)
        SetValue(GetDefault(term), TRUE);
}

void CTermsDlg::OnResetAllTerms()
{
    if (m_nUpdating != 0)
        return;
    for (int i = 0; i < m_aTokens.GetSize(); ++i)
        m_aValues[i] = GetDefault(i);
    // With nothing selected, -1 becomes the first line.
    FillList(std::max(m_list.GetCurSel(), 0));
}

void EditTerminology(CKnDoc* database, CWnd* parent)
{
    CTermsDlg dialog(IDD_TERMS, parent);
    dialog.m_bSaveWithDatabase = database != nullptr && database->HasOwnTerminology();
    dialog.m_aTokens.Copy(g_aTermTokens);
    dialog.m_aDescriptions.Copy(g_aTermDescriptions);
    dialog.m_aHelpTexts.Copy(g_aTermHelpTexts);
    dialog.m_aValues.Copy(g_aTermValues);
    dialog.m_aTitleCase.Copy(g_aTermVariantFlags);
    if (const CNamedStringMap* defaults = GetDefaultTerminologyMap())
        dialog.m_defaults = *defaults;
    // Kept to notice afterwards that the box was cleared.
    const BOOL wasSaved = dialog.m_bSaveWithDatabase;
    if (dialog.DoModal() != IDOK)
        return;
    g_aTermValues.Copy(dialog.m_aValues);
    ReapplyDefinedTerms();
    SaveUserTerminology();
    ShowInfo(nullptr, 0, "%s", "Please restart Stirpex in order for changes in terminology to take effect properly.");
    // A box that is checked now, or was before, changes the database: left on, its terms are
    // renewed; switched off, they are emptied. Off before and after leaves it unmodified.
    if (database != nullptr && (dialog.m_bSaveWithDatabase || dialog.m_bSaveWithDatabase != wasSaved)) {
        database->SetHasOwnTerminology(dialog.m_bSaveWithDatabase);
        // Emptied first, so that no entry of the earlier set lingers.
        database->GetTerminology().RemoveAll();
        if (dialog.m_bSaveWithDatabase)
            CollectChangedTerms(database->GetTerminology());
        database->SetModifiedFlag();
    }
}
