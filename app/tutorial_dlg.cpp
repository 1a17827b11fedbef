/*
 * Groups the entries of g_aTutorials into one list row per title, so that a PDF and a help file of
 * the same title share a row, and opens the kind the user picks. OnInitDialog fills three parallel
 * arrays and a count per kind, from which UpdateButtons and the click handlers make their choice.
 * Whichever file is chosen goes through OpenPosition, which posts the main window a command made
 * from the entry's position and closes the dialog.
 */
#include "app/tutorial_dlg.h"

#include "app/app_command_ids.h"
#include "app/shell_globals.h"
#include "foundation/path_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

BEGIN_MESSAGE_MAP(CTutorialDlg, CMyDialog)
    ON_LBN_SELCHANGE(IDC_TUTORIAL_LIST, &CTutorialDlg::OnSelChange)
    ON_LBN_DBLCLK(IDC_TUTORIAL_LIST, &CTutorialDlg::OnDoubleClick)
    ON_BN_CLICKED(IDC_TUTORIAL_FIRST_KIND, &CTutorialDlg::OnFirstKind)
    ON_BN_CLICKED(IDC_TUTORIAL_HELP_FILE, &CTutorialDlg::OnHelpFile)
    ON_BN_CLICKED(IDC_TUTORIAL_ONLINE, &CTutorialDlg::OnOnline)
END_MESSAGE_MAP()

CTutorialDlg::CTutorialDlg(CWnd* parent)
    : CMyDialog(IDD_TUTORIALS, parent), m_nPdfCount(0), m_nHelpCount(0), m_bInitialised(FALSE)
{}

void CTutorialDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_TUTORIAL_LIST, m_list);
}

BOOL CTutorialDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    for (int i = 0; i < g_aTutorials.GetSize(); ++i) {
        // Skipped entries count too, so the number still points into g_aTutorials.
        const DWORD position = static_cast<DWORD>(i + 1);
        CString folder, name;
        SplitPath(g_aTutorials[i], &folder, &name);
        // The part up to the first dash is dropped and other dashes become spaces:
        // "01-Getting-Started.pdf" gives "Getting Started". A name that starts with a dash is not
        // cut there.
        const int dash = name.Find('-');
        CString rest = dash > 0 ? name.Mid(dash + 1) : name;
        CString title, extension;
        if (!SplitExtension(rest, &title, &extension))
            continue;
        title.Replace('-', ' ');
        title.Trim();
        if (title.IsEmpty())
            continue;
        const BOOL pdf = extension.CompareNoCase("pdf") == 0;
        if (!pdf && extension.CompareNoCase("chm") != 0)
            continue;
        // Titles match without regard to case, and the spelling met first is the one listed.
        int at = -1;
        for (int t = 0; t < m_aTitles.GetSize() && at < 0; ++t)
            if (m_aTitles[t].CompareNoCase(title) == 0)
                at = t;
        if (at < 0) {
            at = static_cast<int>(m_aTitles.Add(title));
            m_aPdfPositions.Add(0);
            m_aHelpPositions.Add(0);
        }
        if (pdf) {
            m_aPdfPositions[at] = position;
            ++m_nPdfCount;
        } else {
            m_aHelpPositions[at] = position;
            ++m_nHelpCount;
        }
    }
    // Rows go in by title index, because SelectedTitle uses the row number as the index into the
    // arrays.
    for (int t = 0; t < m_aTitles.GetSize(); ++t)
        m_list.AddString(m_aTitles[t]);
    m_list.SetCurSel(0);
    m_list.SetFocus();
    // With a single kind, the first button opens it and the second is hidden.
    if (m_nPdfCount > 0 && m_nHelpCount > 0) {
        SetDlgItemText(IDC_TUTORIAL_FIRST_KIND, "Display As &PDF");
        SetDlgItemText(IDC_TUTORIAL_HELP_FILE, "Display As Help &File");
    } else {
        SetDlgItemText(IDC_TUTORIAL_FIRST_KIND, "&Display Tutorial");
        GetDlgItem(IDC_TUTORIAL_HELP_FILE)->ShowWindow(SW_HIDE);
    }
    UpdateButtons();
    m_bInitialised = TRUE;
    // FALSE keeps the dialog manager from moving the focus off the list.
    return FALSE;
}

int CTutorialDlg::SelectedTitle() const
{
    const int selection = m_list.GetCurSel();
    return selection >= 0 && selection < m_aTitles.GetSize() ? selection : -1;
}

void CTutorialDlg::UpdateButtons()
{
    const int title = SelectedTitle();
    const BOOL bothKinds = m_nPdfCount > 0 && m_nHelpCount > 0;
    // As soon as one PDF exists, the first button stands for PDFs alone, and a title with only a
    // help file disables it. Testing title >= 0 first keeps -1 out of the arrays.
    const CDWordArray& primary = m_nPdfCount > 0 ? m_aPdfPositions : m_aHelpPositions;
    GetDlgItem(IDC_TUTORIAL_FIRST_KIND)->EnableWindow(title >= 0 && primary[title] != 0);
    GetDlgItem(IDC_TUTORIAL_HELP_FILE)->EnableWindow(bothKinds && title >= 0 && m_aHelpPositions[title] != 0);
}

void CTutorialDlg::OpenPosition(DWORD position)
{
    if (position == 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Posted, not sent, so the command is handled after EndDialog has been called.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_APP_TUTORIAL_FIRST + position);
    EndDialog(IDOK);
}

void CTutorialDlg::OnSelChange()
{
    if (m_bInitialised)
        UpdateButtons();
}

void CTutorialDlg::OnDoubleClick()
{
    const int title = SelectedTitle();
    if (title < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    DWORD position = m_aPdfPositions[title] != 0 ? m_aPdfPositions[title] : m_aHelpPositions[title];
    // Asks only when both formats exist; otherwise the one found is opened directly.
    if (m_aPdfPositions[title] != 0 && m_aHelpPositions[title] != 0 &&
        !AskYesNo("ShowPDFTutorialFile", 0, "%s",
                  "This tutorial is available in both PDF and Help file formats.\n\nWould you like to display the "
                  "PDF version?\n\nClick 'Yes' for the PDF, or 'No' to display as a Help file."))
        position = m_aHelpPositions[title];
    OpenPosition(position);
}

void CTutorialDlg::OnFirstKind()
{
    const int title = SelectedTitle();
    if (title < 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    OpenPosition(m_nPdfCount > 0 ? m_aPdfPositions[title] : m_aHelpPositions[title]);
}

void CTutorialDlg::OnHelpFile()
{
    // No selection becomes position 0, which OpenPosition answers with a beep, leaving the dialog
    // open.
    const int title = SelectedTitle();
    OpenPosition(title >= 0 ? m_aHelpPositions[title] : 0);
}

void CTutorialDlg::OnOnline()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_APP_HELP_WEB_PAGE);
    EndDialog(IDOK);
}
