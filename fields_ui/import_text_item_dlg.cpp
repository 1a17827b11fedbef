/*
 * Edits how one item of a text import is located and read. The base dialog handles location in one
 * of three ways set by m_nModeFlags: a GEDCOM tag, a column and width, or neither, with those
 * boxes disabled. The derived dialogs unpack m_strOptions into their own members before the base
 * OnInitDialog, whose loading exchange shows them, and pack them again when DoDataExchange saves.
 * A failed check leaves the exchange by an exception, so m_strOptions keeps its old text.
 */
#include "fields_ui/import_text_item_dlg.h"

#include "fields/bool_field_val.h"
#include "fields/date_field_val.h"
#include "foundation/date_format.h"
#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/keyboard_letters.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

namespace {

// Destroys the control rather than hiding it; an id that the template lacks is skipped.
void RemoveItem(CWnd* pDialog, int nId)
{
    if (CWnd* p = pDialog->GetDlgItem(nId))
        p->DestroyWindow();
}

// A pattern text may not hold the colon that separates the three lists.
void DDX_PatternList(CDataExchange* pDX, int nId, CString& strPatterns, int nMinimum)
{
    DDX_TrimmedText(pDX, nId, strPatterns, nMinimum, 255);
    if (pDX->m_bSaveAndValidate && strPatterns.Find(':') >= 0) {
        ShowWarning(nullptr, 0, "Colon character not allowed here");
        pDX->Fail();
    }
}

} // namespace

CImportTextItemDlg::CImportTextItemDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_nModeFlags(0), m_nColumn(1), m_nWidth(1)
{}

BOOL CImportTextItemDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    if (m_nModeFlags & IMPORTITEM_GEDCOM) {
        SetDlgItemText(IDC_IMPORT_COLUMN_LABEL, "GEDCOM Tag:");
        CWnd* pColumn = GetDlgItem(IDC_IMPORT_COLUMN);
        CWnd* pWidth = GetDlgItem(IDC_IMPORT_WIDTH);
        if (pColumn != nullptr && pWidth != nullptr) {
            CRect rcColumn, rcWidth;
            pColumn->GetWindowRect(&rcColumn);
            pWidth->GetWindowRect(&rcWidth);
            ScreenToClient(&rcColumn);
            ScreenToClient(&rcWidth);
            // The tag box is stretched over the width box, which must be measured before it is
            // destroyed below. If the boxes run from 60 to 90 and from 150 to 200, the tag box
            // becomes 200 - 60 = 140 wide.
            pColumn->MoveWindow(rcColumn.left, rcColumn.top, rcWidth.right - rcColumn.left, rcColumn.Height());
            // A tag has letters, which ES_NUMBER would refuse.
            pColumn->ModifyStyle(ES_NUMBER, 0);
        }
        for (int nId : {IDC_IMPORT_COLUMN_SPIN, IDC_IMPORT_WIDTH_SPIN, IDC_IMPORT_WIDTH_LABEL, IDC_IMPORT_WIDTH})
            RemoveItem(this, nId);
        if (pColumn != nullptr) {
            CRect rcTag;
            pColumn->GetWindowRect(&rcTag);
            ScreenToClient(&rcTag);
            AddTagHint(rcTag);
        }
    } else {
        const BOOL bFixed = (m_nModeFlags & IMPORTITEM_FIXED_WIDTH) != 0;
        // The closing 0 ends the list of ids.
        EnableDlgItems(this, bFixed, IDC_IMPORT_COLUMN_LABEL, IDC_IMPORT_COLUMN, IDC_IMPORT_COLUMN_SPIN,
                       IDC_IMPORT_WIDTH_LABEL, IDC_IMPORT_WIDTH, IDC_IMPORT_WIDTH_SPIN, 0);
    }
    return TRUE;
}

// A tag names the line of the individual's record that holds the value: the tags from
// level 1 down to that line, joined as the import matches them.
void CImportTextItemDlg::AddTagHint(const CRect& tagBox)
{
    // Dialog units follow the font: with a base height of 16 pixels, 22 units become 22 * 16 / 8 =
    // 44 pixels.
    CRect gap(0, 0, 0, 22); // two lines of the dialog's font, in dialog units
    MapDialogRect(&gap);
    const int height = gap.Height();
    // What lies below the tag's box moves down to make room, and the dialog grows.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect rc;
        pChild->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // With the tag box ending at 40 and a height of 44, a control at 60 moves to 104 while one
        // at 30 stays. The hint is created later, so it isn't moved itself.
        if (rc.top >= tagBox.bottom)
            pChild->SetWindowPos(nullptr, rc.left, rc.top + height, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() + height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcLabel;
    if (CWnd* pLabel = GetDlgItem(IDC_IMPORT_COLUMN_LABEL)) {
        pLabel->GetWindowRect(&rcLabel);
        ScreenToClient(&rcLabel);
    }
    // The right margin equals the label's left edge: a label at 10 in a client area 300 wide gives
    // a hint from 10 to 290.
    const CRect rcHint(rcLabel.left, tagBox.bottom + 2, rcClient.right - rcLabel.left, tagBox.bottom + height);
    m_wndTagHint.Create("The tags from level 1 down, joined by |, as TAG|SUBTAG.\n"
                        "Example: BIRT|DATE for the date of birth.",
                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, rcHint, this, IDC_IMPORT_GEDCOM_TAG_HINT);
    // A control made in code doesn't get the dialog's font by itself.
    m_wndTagHint.SetFont(GetFont());
}

void CImportTextItemDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    if (m_nModeFlags & IMPORTITEM_GEDCOM) {
        // Only the tag box is exchanged, since the width box is gone by the time the dialog saves.
        DDX_TrimmedText(pDX, IDC_IMPORT_COLUMN, m_strTag, 1, 32767);
        return;
    }
    if (!(m_nModeFlags & IMPORTITEM_FIXED_WIDTH))
        return;
    DDX_Text(pDX, IDC_IMPORT_COLUMN, m_nColumn);
    DDV_MinMaxInt(pDX, m_nColumn, 1, IMPORT_MAX_LINE_LENGTH - 1);
    DDX_Text(pDX, IDC_IMPORT_WIDTH, m_nWidth);
    DDV_MinMaxInt(pDX, m_nWidth, 1, 1024);
    if (!pDX->m_bSaveAndValidate) {
        SetBuddySpinRange(this, IDC_IMPORT_COLUMN, 1, IMPORT_MAX_LINE_LENGTH - 1);
        SetBuddySpinRange(this, IDC_IMPORT_WIDTH, 1, 1024);
    } else if (m_nColumn + m_nWidth > IMPORT_MAX_LINE_LENGTH) {
        // Columns count from 1 and the sum may reach the maximum: column IMPORT_MAX_LINE_LENGTH -
        // 1 passes with width 1 and fails with width 2. PrepareEditCtrl makes Fail put the focus
        // on the width box.
        pDX->PrepareEditCtrl(IDC_IMPORT_WIDTH);
        ShowWarning(nullptr, 0, "This field extends beyond the maximum line length of %d", IMPORT_MAX_LINE_LENGTH);
        pDX->Fail();
    }
}

CImportTextItemDlg_Date::CImportTextItemDlg_Date(CWnd* pParent)
    : CImportTextItemDlg(IDD_IMPORT_TEXT_ITEM_DATE, pParent), m_strPattern(g_strImportTextDateFormat)
{}

BOOL CImportTextItemDlg_Date::OnInitDialog()
{
    // Replaces the constructor's default pattern with the one from the stored options.
    m_strPattern = GetDateImportPattern(m_strOptions);
    return CImportTextItemDlg::OnInitDialog();
}

void CImportTextItemDlg_Date::DoDataExchange(CDataExchange* pDX)
{
    CImportTextItemDlg::DoDataExchange(pDX);
    DDX_MyComboBox(pDX, IDC_IMPORT_DATE_FORMAT, m_formats);
    DDX_DateFormatCombo(pDX, IDC_IMPORT_DATE_FORMAT, m_strPattern, g_aImportTextDatePatterns,
                        g_aImportTextDateDescriptions);
    if (pDX->m_bSaveAndValidate)
        m_strOptions = MakeDateImportOptions(m_strPattern);
}

CImportTextItemDlg_Text::CImportTextItemDlg_Text(CWnd* pParent, BOOL bMultiLine)
    : CImportTextItemDlg(IDD_IMPORT_TEXT_ITEM_TEXT, pParent), m_bMultiLine(bMultiLine)
{}

BOOL CImportTextItemDlg_Text::OnInitDialog()
{
    ParseTextImportOptions(m_strOptions, m_options);
    CImportTextItemDlg::OnInitDialog();
    // A multi-line text is split into lines; a one-line text may be translated.
    EnableDlgItems(this, m_bMultiLine, IDC_IMPORT_SPLIT_LABEL, IDC_IMPORT_SPLIT, 0);
    EnableDlgItems(this, !m_bMultiLine, IDC_IMPORT_LOOKUP_LABEL, IDC_IMPORT_LOOKUP, IDC_IMPORT_LOOKUP_BROWSE, 0);
    return TRUE;
}

void CImportTextItemDlg_Text::DoDataExchange(CDataExchange* pDX)
{
    CImportTextItemDlg::DoDataExchange(pDX);
    DDX_RadioRange(pDX, 0, 5, IDC_IMPORT_CASE_FIRST, m_options.m_nCase);
    // For a one-line text the box is disabled, and m_strSplit goes back into the options as it was
    // parsed.
    if (m_bMultiLine)
        DDX_TrimmedText(pDX, IDC_IMPORT_SPLIT, m_options.m_strSplit, 0, 1);
    DDX_BrowseFileButton(pDX, IDC_IMPORT_LOOKUP, m_browse,
                         "This is the name of a text file that holds a lookup table, and is useful if you need to "
                         "transform field values prior to adding them to your database. Click the Help button for "
                         "more information.",
                         TRUE, "Lookup Table", nullptr, nullptr, 0, 0, nullptr, 0, 0, 0);
    DDX_FileNameEdit(pDX, IDC_IMPORT_LOOKUP, m_options.m_strLookupTable, 0, nullptr, 0, 0, "Lookup table");
    DDX_Check(pDX, IDC_IMPORT_EXTERNAL_KEY, m_options.m_bExternalKey);
    if (pDX->m_bSaveAndValidate)
        m_strOptions = FormatTextImportOptions(m_options);
}

CImportTextItemDlg_BOOL::CImportTextItemDlg_BOOL(CWnd* pParent, const CStringArray& words, const CStringArray& altWords)
    : CImportTextItemDlg(IDD_IMPORT_TEXT_ITEM_BOOL, pParent)
{
    // CStringArray has no copy constructor, so the words are copied here.
    m_words.Copy(words);
    m_altWords.Copy(altWords);
}

BOOL CImportTextItemDlg_BOOL::OnInitDialog()
{
    CBOOLFieldVal::SplitImportOptions(m_strOptions, m_patterns);
    // Empty patterns take the alternative word at the same place: 0 false, 1 true, 2 not set. With
    // only two alternatives, an empty third pattern stays empty.
    for (int i = 0; i < 3; ++i)
        if (m_patterns[i].IsEmpty() && i < m_altWords.GetSize())
            m_patterns[i] = m_altWords[i];
    const int kLabels[3] = {IDC_IMPORT_FALSE_LABEL, IDC_IMPORT_TRUE_LABEL, IDC_IMPORT_NOT_SET_LABEL};
    CImportTextItemDlg::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        CString strFormat, strText;
        GetDlgItemText(kLabels[i], strFormat);
        // A setting named without a word of its own is not quoted: quotes would read as its word.
        if (!CBOOLFieldVal::HasSettingWord(m_words, i))
            strFormat.Replace("'%s'", "%s");
        // Without escaping, an & in a word would become a keyboard mark in the label.
        strText.Format(strFormat, LPCTSTR(EscapeLetterMarks(CBOOLFieldVal::GetChoiceWord(m_words, i))));
        SetDlgItemText(kLabels[i], strText);
    }
    // The three labels began alike: each takes a letter of its own.
    GiveControlsLetters(this);
    return TRUE;
}

void CImportTextItemDlg_BOOL::DoDataExchange(CDataExchange* pDX)
{
    CImportTextItemDlg::DoDataExchange(pDX);
    DDX_PatternList(pDX, IDC_IMPORT_FALSE_PATTERNS, m_patterns[0], 1);
    DDX_PatternList(pDX, IDC_IMPORT_TRUE_PATTERNS, m_patterns[1], 1);
    DDX_PatternList(pDX, IDC_IMPORT_NOT_SET_PATTERNS, m_patterns[2], 0);
    if (pDX->m_bSaveAndValidate) {
        // Patterns N, Y and ? give N:Y:?, and an empty third one gives N:Y without a closing
        // colon. A colon inside a pattern would shift the parts, which is why DDX_PatternList
        // refuses it.
        m_strOptions = m_patterns[0] + ":" + m_patterns[1];
        if (!m_patterns[2].IsEmpty())
            m_strOptions += ":" + m_patterns[2];
    }
}
