/*
 * Shows a list of options as check boxes, each tied to a mask in one selection word. Options and
 * exclusion groups must be added before the dialog opens, because OnInitDialog creates the boxes
 * from them and grows the window to fit. An option's index links its mask, its text and its
 * control id, IDC_CHECKSEL_FIRST plus the index, in creation, data exchange and click handling
 * alike.
 */
#include "ui/check_sel_dlg.h"

#include "foundation/window_utils.h"

#include <algorithm>

#define IDC_CHECKSEL_HELP 57670

BEGIN_MESSAGE_MAP(CCheckSelDlg, CMyDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CHECKSEL_FIRST, IDC_CHECKSEL_FIRST + CHECKSEL_MAX_OPTIONS - 1,
                     &CCheckSelDlg::OnCheckClicked)
END_MESSAGE_MAP()

CCheckSelDlg::CCheckSelDlg(UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_dwSelection(0), m_dwDisabled(0),
      m_strPrompt("Select the option(s) you require:"), m_nTwoColumnThreshold(0)
{}

CCheckSelDlg::~CCheckSelDlg() = default;

void CCheckSelDlg::AddOption(DWORD mask, const char* text)
{
    // Options beyond the limit are dropped silently; the message map covers only this many ids.
    if (m_aOptionMasks.GetSize() >= CHECKSEL_MAX_OPTIONS)
        return;
    m_aOptionMasks.Add(mask);
    m_aOptionTexts.Add(text != nullptr ? text : "");
}

// Subtracting 1 and masking clears the lowest set bit: 6 & 5 = 4 is kept, while 4 & 3 = 0 is
// dropped, as is an empty mask.
void CCheckSelDlg::AddExclusionGroup(DWORD mask)
{
    // A group of one option excludes nothing.
    if ((mask & (mask - 1)) == 0)
        return;
    m_aExclusionGroups.Add(mask);
}

// Gives the rectangle in client coordinates of the dialog, as MoveWindow expects for a child.
static CRect ChildRect(CWnd* dialog, CWnd* child)
{
    CRect rc;
    child->GetWindowRect(&rc);
    dialog->ScreenToClient(&rc);
    return rc;
}

BOOL CCheckSelDlg::OnInitDialog()
{
    SetDlgItemText(IDC_CHECKSEL_PROMPT, m_strPrompt);
    CWnd* first = GetDlgItem(IDC_CHECKSEL_FIRST);
    CWnd* second = GetDlgItem(IDC_CHECKSEL_SECOND);
    if (first == nullptr || second == nullptr) {
        EndDialog(IDABORT);
        return FALSE;
    }
    CRect rcFirst = ChildRect(this, first);
    CRect rcSecond = ChildRect(this, second);
    CFont* font = first->GetFont();
    // The second template box only shows where the next row goes. Its position is measured first,
    // then it makes way for the created boxes.
    second->DestroyWindow();

    int n = static_cast<int>(m_aOptionMasks.GetSize());
    int rowsFirst = n;
    BOOL twoColumns = m_nTwoColumnThreshold > 0 && n >= m_nTwoColumnThreshold;
    // Each entry is the next free place in its column. The left one starts at the second row
    // because option 0 reuses the first template box.
    CRect column[2] = {rcSecond, rcFirst};
    if (twoColumns) {
        // An odd option goes to the left: 7 options split into 4 and 3. A width of 205 gives two
        // columns of 100 with 5 between them.
        rowsFirst = (n + 1) / 2;
        int width = (rcSecond.Width() - 5) / 2;
        rcFirst.right = rcFirst.left + width;
        first->MoveWindow(&rcFirst);
        column[0] = CRect(rcFirst.left, rcSecond.top, rcFirst.left + width, rcSecond.bottom);
        int right = rcFirst.left + rcSecond.Width();
        column[1] = CRect(right - width, rcFirst.top, right, rcFirst.bottom);
    }
    int rowDistance = rcSecond.bottom - rcFirst.bottom;
    CWnd* previous = first;
    for (int i = 0; i < n; ++i) {
        BOOL disabled = (m_aOptionMasks[i] & m_dwDisabled) != 0;
        if (i == 0) {
            first->SetWindowText(m_aOptionTexts[0]);
            first->EnableWindow(!disabled);
            continue;
        }
        int col = (twoColumns && i >= rowsFirst) ? 1 : 0;
        CMyButton& box = m_checkBoxes[i - 1];
        // Each box is a tab stop of its own, as the template's boxes are.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | (disabled ? WS_DISABLED : 0);
        if (!box.Create(m_aOptionTexts[i], style, column[col], this, IDC_CHECKSEL_FIRST + i)) {
            EndDialog(IDABORT);
            return FALSE;
        }
        // Tab order follows the z-order, so each box is placed right behind the previous option.
        box.SetWindowPos(previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (font != nullptr)
            box.SetFont(font, FALSE);
        previous = &box;
        column[col].OffsetRect(0, rowDistance);
    }
    // The left column is never the shorter one, so it decides the growth: (rowsFirst - 1) rows, or
    // 80 pixels for 5 options in one column 20 apart.
    int extra = column[0].bottom - rcSecond.bottom;
    static const int movers[] = {IDOK, IDCANCEL, IDC_CHECKSEL_HELP};
    for (int id : movers) {
        if (CWnd* w = GetDlgItem(id)) {
            CRect rc = ChildRect(this, w);
            rc.OffsetRect(0, extra);
            w->MoveWindow(&rc);
        }
    }
    if (CWnd* prompt = GetDlgItem(IDC_CHECKSEL_PROMPT)) {
        CRect rc = ChildRect(this, prompt);
        // A prompt above the boxes stays where it is; one below moves down with the buttons.
        if (rc.top > rcFirst.top) {
            rc.OffsetRect(0, extra);
            prompt->MoveWindow(&rc);
        }
    }
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    SetWindowPos(nullptr, 0, 0, rcWnd.Width(), rcWnd.Height() + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Called after the boxes exist, since MFC's initialisation runs DoDataExchange, which looks
    // them up by id.
    CMyDialog::OnInitDialog();

    // The keyboard starts on the first option the user may tick.
    for (int i = 0; i < n; ++i) {
        CWnd* box = GetDlgItem(IDC_CHECKSEL_FIRST + i);
        if (box != nullptr && box->IsWindowEnabled()) {
            box->SetFocus();
            // FALSE tells the dialog manager that the focus has already been set.
            return FALSE;
        }
    }
    return TRUE;
}

void CCheckSelDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    for (int i = 0; i < m_aOptionMasks.GetSize(); ++i)
        DDX_CheckBit(pDX, IDC_CHECKSEL_FIRST + i, m_dwSelection, m_aOptionMasks[i]);
}

void CCheckSelDlg::OnCheckClicked(UINT nId)
{
    int i = static_cast<int>(nId) - IDC_CHECKSEL_FIRST;
    // Only ticking a box affects others; unticking one leaves the group alone.
    if (i < 0 || i >= m_aOptionMasks.GetSize() || IsDlgButtonChecked(static_cast<int>(nId)) != BST_CHECKED)
        return;
    DWORD mask = m_aOptionMasks[i];
    for (INT_PTR g = 0; g < m_aExclusionGroups.GetSize(); ++g) {
        DWORD group = m_aExclusionGroups[g];
        if ((group & mask) == 0)
            continue;
        // With options 1, 2 and 4 in group 7, ticking 2 leaves 5, so the boxes for 1 and 4 are
        // unticked.
        DWORD others = group & ~mask;
        for (int bit = 0; bit < 32; ++bit) {
            DWORD b = 1u << bit;
            if ((others & b) == 0)
                continue;
            for (int j = 0; j < m_aOptionMasks.GetSize(); ++j) {
                // Only an option whose mask is exactly this one bit is found.
                if (m_aOptionMasks[j] == b) {
                    // CheckDlgButton sends no BN_CLICKED, so this handler is not entered again.
                    CheckDlgButton(IDC_CHECKSEL_FIRST + j, BST_UNCHECKED);
                    break;
                }
            }
        }
    }
}
