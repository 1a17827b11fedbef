/*
 * Asks for a simple search query and lets the user choose which fields it searches. A searched
 * field is one DWORD, a pair: the high 16 bits hold a field of the register, the low 16 bits a
 * field of the linked record, or field_none for a plain field. The search dialog shows a note
 * built from the current pairs. Its Configure button opens the second dialog, which works on its
 * own copy of the pairs and stores them in the register only after OK; the search dialog then
 * reads them back and renews the note.
 */
#include "fields_ui/reg_simple_search_dlg.h"

#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "fields/simple_search_query.h"
#include "foundation/int_array_utils.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/list_box.h"
#include "storage/reg.h"
#include "ui/message_box.h"

namespace {

// The longest query the box takes.
constexpr int kMaxQueryLength = 32767;

// The pair 0x00050007 splits into link field 5 and linked field 7.
EField FirstOfPair(DWORD nPair) { return static_cast<EField>(nPair >> 16); }
EField SecondOfPair(DWORD nPair) { return static_cast<EField>(nPair & 0xFFFF); }

CListBox* ListOf(CWnd* pDialog, UINT nId) { return static_cast<CListBox*>(pDialog->GetDlgItem(int(nId))); }

} // namespace

// Builds the help text under the query box. One pair is named alone, two are both named, and from
// three on only the first is named and the rest are counted: four pairs give the first name "and 3
// other fields". A null register is treated like an empty list.
CString BuildSimpleSearchNote(const CReg* pReg, const CDWordArray& pairs)
{
    CString strNote = "NOTE:";
    const int nPairs = int(pairs.GetSize());
    if (nPairs == 0 || pReg == nullptr) {
        strNote += "\n1. No search fields have been defined. Click Configure to select the search field(s).";
    } else {
        CString strFields;
        if (nPairs == 1)
            strFields.Format("the %s field", LPCTSTR(pReg->GetSimpleSearchPairName(pairs[0])));
        else if (nPairs == 2)
            strFields.Format("%s and %s", LPCTSTR(pReg->GetSimpleSearchPairName(pairs[0])),
                             LPCTSTR(pReg->GetSimpleSearchPairName(pairs[1])));
        else
            strFields.Format("%s and %d other fields", LPCTSTR(pReg->GetSimpleSearchPairName(pairs[0])), nPairs - 1);
        CString strLine;
        strLine.Format("\n1. This will search against %s.\n2. Click Configure to adjust the search field(s).",
                       LPCTSTR(strFields));
        strNote += strLine;
    }
    strNote += "\n3. Use * as a wildcard at the start or end of words. E.g. 'Fred*' will match field values starting "
               "with 'Fred'.";
    strNote += "\n4. For more specific searching use 'Advanced Search' on the Animal menu.";
    return strNote;
}

// ---- "Search"

BEGIN_MESSAGE_MAP(CRegSimpleSearchDlg, CMyDialog)
    ON_BN_CLICKED(IDC_SIMPLE_SEARCH_CONFIGURE, &CRegSimpleSearchDlg::OnConfigure)
END_MESSAGE_MAP()

CRegSimpleSearchDlg::CRegSimpleSearchDlg(CReg* pReg, CWnd* pParent)
    : CMyDialog(IDD_REG_SIMPLE_SEARCH, pParent), m_pReg(pReg)
{
    // Without a register the query and the pairs start empty, and the note asks the user to
    // configure fields.
    if (pReg != nullptr) {
        m_strQuery = pReg->m_strSimpleSearchQuery;
        pReg->GetSimpleSearchFields(m_pairs);
    }
}

BOOL CRegSimpleSearchDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SendDlgItemMessage(IDC_SIMPLE_SEARCH_QUERY, EM_LIMITTEXT, kMaxQueryLength, 0);
    ShowNote();
    return TRUE;
}

void CRegSimpleSearchDlg::ShowNote() { SetDlgItemText(IDC_SIMPLE_SEARCH_NOTE, BuildSimpleSearchNote(m_pReg, m_pairs)); }

void CRegSimpleSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SIMPLE_SEARCH_QUERY, m_strQuery);
    // Trimmed only when read from the box, so the text shown is not altered while the dialog is
    // being filled.
    if (pDX->m_bSaveAndValidate)
        m_strQuery.Trim();
}

void CRegSimpleSearchDlg::OnOK()
{
    CString strText;
    GetDlgItemText(IDC_SIMPLE_SEARCH_QUERY, strText);
    CStringArray terms;
    CDWordArray modes;
    // The parse is only a test here: terms and modes are discarded, and the query leaves the
    // dialog as text in m_strQuery. Returning without the base call keeps the dialog open with the
    // focus on the box.
    if (!ParseSimpleSearchQuery(strText, terms, modes)) {
        ShowWarning(nullptr, 0, "Please enter a valid search query");
        if (CWnd* pQuery = GetDlgItem(IDC_SIMPLE_SEARCH_QUERY))
            GotoDlgCtrl(pQuery);
        return;
    }
    CMyDialog::OnOK();
}

void CRegSimpleSearchDlg::OnConfigure()
{
    // Configure returns FALSE for a null register as well as for Cancel, so m_pReg can be used
    // below.
    if (!CRegSimpleSearchFieldPairsDlg::Configure(m_pReg, this))
        return;
    // Configure has stored the new pairs in the register, not in this dialog, so they have to be
    // fetched before the note is rebuilt.
    m_pReg->GetSimpleSearchFields(m_pairs);
    ShowNote();
}

// ---- "Configure Search Fields"

BEGIN_MESSAGE_MAP(CRegSimpleSearchFieldPairsDlg, CMyDialog)
    ON_BN_CLICKED(IDC_SEARCH_PAIRS_ADD, &CRegSimpleSearchFieldPairsDlg::OnAdd)
    ON_BN_CLICKED(IDC_SEARCH_PAIRS_REMOVE, &CRegSimpleSearchFieldPairsDlg::OnRemove)
    ON_BN_CLICKED(IDC_SEARCH_PAIRS_UP, &CRegSimpleSearchFieldPairsDlg::OnUp)
    ON_BN_CLICKED(IDC_SEARCH_PAIRS_DOWN, &CRegSimpleSearchFieldPairsDlg::OnDown)
    ON_BN_CLICKED(IDC_SEARCH_PAIRS_COMMON_ONLY, &CRegSimpleSearchFieldPairsDlg::OnCommonOnly)
    ON_LBN_SELCHANGE(IDC_SEARCH_PAIRS_AVAILABLE, &CRegSimpleSearchFieldPairsDlg::OnSelectionChanged)
    ON_LBN_SELCHANGE(IDC_SEARCH_PAIRS_CHOSEN, &CRegSimpleSearchFieldPairsDlg::OnSelectionChanged)
    ON_LBN_DBLCLK(IDC_SEARCH_PAIRS_AVAILABLE, &CRegSimpleSearchFieldPairsDlg::OnAdd)
    ON_LBN_DBLCLK(IDC_SEARCH_PAIRS_CHOSEN, &CRegSimpleSearchFieldPairsDlg::OnRemove)
END_MESSAGE_MAP()

CRegSimpleSearchFieldPairsDlg::CRegSimpleSearchFieldPairsDlg(CReg* pReg, const CDWordArray& pairs, CWnd* pParent)
    : CMyDialog(IDD_REG_SIMPLE_SEARCH_FIELD_PAIRS, pParent), m_pReg(pReg), m_bCommonOnly(TRUE)
{
    // The dialog edits a copy, so Cancel leaves the register's list untouched.
    m_pairs.Copy(pairs);
    if (pReg == nullptr)
        return;
    pReg->CleanSimpleSearchFields(m_pairs);
    // If cleaning leaves nothing, the register's column codes serve as a starting choice. They go
    // through the same cleaning, as they were not picked for searching.
    if (m_pairs.GetSize() == 0 && pReg->GetConfig() != nullptr) {
        m_pairs.Copy(pReg->GetConfig()->m_columnCodes);
        pReg->CleanSimpleSearchFields(m_pairs);
    }
}

BOOL CRegSimpleSearchFieldPairsDlg::Configure(CReg* pReg, CWnd* pParent)
{
    if (pReg == nullptr)
        return FALSE;
    CRegSimpleSearchFieldPairsDlg dialog(pReg, pReg->m_simpleSearchFields, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // The only place in these dialogs where the chosen pairs are written to the register.
    pReg->SetSimpleSearchFields(dialog.m_pairs);
    return TRUE;
}

// Lists every pair that can be chosen: first the register's own text fields, then for each link
// field the text fields of the register it leads to. Any earlier contents of the array are
// removed, also when the register is null.
void CRegSimpleSearchFieldPairsDlg::GetOfferedPairs(const CReg* pReg, CDWordArray& pairs)
{
    pairs.RemoveAll();
    if (pReg == nullptr)
        return;
    CFieldArray text;
    pReg->GetSimpleSearchTextFields(text);
    // The shift leaves the low half 0, which the rest of the code compares with field_none. Field
    // 5 becomes 0x00050000.
    for (INT_PTR i = 0; i < text.GetSize(); ++i)
        pairs.Add(DWORD(text[i]) << 16);
    CFieldArray links;
    pReg->GetSimpleSearchRefFields(links);
    for (INT_PTR i = 0; i < links.GetSize(); ++i) {
        // A link that leads to no register has no fields to offer and is passed over.
        const CReg* pLinked = pReg->GetLinkedRegister(links[i]);
        if (pLinked == nullptr)
            continue;
        CFieldArray linkedText;
        pLinked->GetSimpleSearchTextFields(linkedText);
        for (INT_PTR k = 0; k < linkedText.GetSize(); ++k)
            pairs.Add((DWORD(links[i]) << 16) | DWORD(linkedText[k]));
    }
}

// Decides what the "common only" filter lets through. A plain field needs to be among the typical
// fields. A linked pair must pass on both sides: its link field is a typical field and a link
// field here, and its second field is one of the linked register's target fields.
BOOL CRegSimpleSearchFieldPairsDlg::IsCommonPair(const CReg* pReg, DWORD nPair)
{
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
    if (pConfig == nullptr)
        return FALSE;
    if (SecondOfPair(nPair) == field_none)
        return pConfig->m_typicalFields.Contains(FirstOfPair(nPair));
    const CReg* pLinked = pReg->GetLinkedRegister(FirstOfPair(nPair));
    return pConfig->m_linkFields.Contains(FirstOfPair(nPair)) &&
           pConfig->m_typicalFields.Contains(FirstOfPair(nPair)) && pLinked != nullptr &&
           pLinked->GetConfig() != nullptr && pLinked->GetConfig()->m_linkTargetFields.Contains(SecondOfPair(nPair));
}

BOOL CRegSimpleSearchFieldPairsDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SetDlgItemText(IDC_SEARCH_PAIRS_INTRO,
                   "Here you can select the fields that are searched when you use the 'Search' feature (on the Animal "
                   "menu). The fields chosen here do not affect Advanced Searches.");
    FillChosen(0);
    // Comes second so that its call of UpdateButtons sees both lists filled.
    FillAvailable();
    return TRUE;
}

void CRegSimpleSearchFieldPairsDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEARCH_PAIRS_COMMON_ONLY, m_bCommonOnly);
}

// Rebuilds the chosen list from m_pairs and selects the item nearest to nSelect. The buttons use a
// list index directly as an index into m_pairs, so the list box must keep the order of adding and
// not sort.
void CRegSimpleSearchFieldPairsDlg::FillChosen(int nSelect)
{
    CListBox* pList = ListOf(this, IDC_SEARCH_PAIRS_CHOSEN);
    pList->ResetContent();
    for (INT_PTR i = 0; i < m_pairs.GetSize(); ++i) {
        const int nItem = pList->AddString(m_pReg->GetSimpleSearchPairName(m_pairs[i]));
        pList->SetItemData(nItem, m_pairs[i]);
    }
    if (pList->GetCount() > 0)
        pList->SetCurSel(std::min(std::max(nSelect, 0), pList->GetCount() - 1));
    UpdateButtons();
}

void CRegSimpleSearchFieldPairsDlg::FillAvailable()
{
    CListBox* pList = ListOf(this, IDC_SEARCH_PAIRS_AVAILABLE);
    // The old index is kept across the refill. After item 4 is added to the chosen list, the item
    // that moves up into place 4 is selected, so several can be added in a row.
    const int nOldSelection = pList->GetCurSel();
    pList->ResetContent();
    CDWordArray offered;
    GetOfferedPairs(m_pReg, offered);
    for (INT_PTR i = 0; i < offered.GetSize(); ++i) {
        const DWORD nPair = offered[i];
        // Leaving out pairs already chosen is what keeps duplicates out of m_pairs, since OnAdd
        // does not check for them.
        if (FindInt(m_pairs, nPair) >= 0 || (m_bCommonOnly && !IsCommonPair(m_pReg, nPair)))
            continue;
        const int nItem = pList->AddString(m_pReg->GetSimpleSearchPairName(nPair));
        // Filtered pairs leave gaps, so a list index does not match an index in offered. OnAdd
        // reads the pair from the item data instead.
        pList->SetItemData(nItem, nPair);
    }
    if (pList->GetCount() > 0)
        pList->SetCurSel(std::min(std::max(nOldSelection, 0), pList->GetCount() - 1));
    UpdateButtons();
}

// Must run after each change of a selection or of the lists. With no selection the index is
// negative and the buttons for that list go off. With three pairs and the last one selected, Up is
// on and Down is off.
void CRegSimpleSearchFieldPairsDlg::UpdateButtons()
{
    const int nAvailable = ListOf(this, IDC_SEARCH_PAIRS_AVAILABLE)->GetCurSel();
    const int nChosen = ListOf(this, IDC_SEARCH_PAIRS_CHOSEN)->GetCurSel();
    const int nCount = int(m_pairs.GetSize());
    const auto enable = [this](UINT nId, BOOL bOn) {
        if (CWnd* pButton = GetDlgItem(int(nId)))
            pButton->EnableWindow(bOn);
    };
    enable(IDC_SEARCH_PAIRS_ADD, nAvailable >= 0);
    enable(IDC_SEARCH_PAIRS_REMOVE, nChosen >= 0);
    enable(IDC_SEARCH_PAIRS_UP, nChosen > 0);
    enable(IDC_SEARCH_PAIRS_DOWN, nChosen >= 0 && nChosen < nCount - 1);
}

void CRegSimpleSearchFieldPairsDlg::OnSelectionChanged() { UpdateButtons(); }

// Also runs on a double click, which is why the selection is checked although the button is
// disabled without one. The new pair goes to the end and is selected.
void CRegSimpleSearchFieldPairsDlg::OnAdd()
{
    CListBox* pAvailable = ListOf(this, IDC_SEARCH_PAIRS_AVAILABLE);
    const int nItem = pAvailable->GetCurSel();
    if (nItem < 0)
        return;
    m_pairs.Add(DWORD(pAvailable->GetItemData(nItem)));
    FillChosen(int(m_pairs.GetSize()) - 1);
    FillAvailable();
}

void CRegSimpleSearchFieldPairsDlg::OnRemove()
{
    const int nItem = ListOf(this, IDC_SEARCH_PAIRS_CHOSEN)->GetCurSel();
    if (nItem < 0 || nItem >= m_pairs.GetSize())
        return;
    // A pair the filter hides is not offered again until the filter is switched off.
    m_pairs.RemoveAt(nItem);
    // The same index now belongs to the pair that followed the removed one; FillChosen moves it
    // back if the last was removed.
    FillChosen(nItem);
    FillAvailable();
}

// Swaps the pair with the one above and lets the selection follow it, so repeated clicks carry it
// further up. The set of pairs is unchanged, so the available list needs no refill.
void CRegSimpleSearchFieldPairsDlg::OnUp()
{
    const int nItem = ListOf(this, IDC_SEARCH_PAIRS_CHOSEN)->GetCurSel();
    if (nItem <= 0 || nItem >= m_pairs.GetSize())
        return;
    const DWORD nPair = m_pairs[nItem];
    m_pairs[nItem] = m_pairs[nItem - 1];
    m_pairs[nItem - 1] = nPair;
    FillChosen(nItem - 1);
}

void CRegSimpleSearchFieldPairsDlg::OnDown()
{
    // The last pair has no neighbour below to swap with, so it is refused along with an empty
    // selection.
    const int nItem = ListOf(this, IDC_SEARCH_PAIRS_CHOSEN)->GetCurSel();
    if (nItem < 0 || nItem + 1 >= m_pairs.GetSize())
        return;
    const DWORD nPair = m_pairs[nItem];
    m_pairs[nItem] = m_pairs[nItem + 1];
    m_pairs[nItem + 1] = nPair;
    FillChosen(nItem + 1);
}

void CRegSimpleSearchFieldPairsDlg::OnCommonOnly()
{
    // The box is read at once, because the filter must take effect while the dialog is open. It
    // affects only what is offered; pairs already chosen stay.
    m_bCommonOnly = IsDlgButtonChecked(IDC_SEARCH_PAIRS_COMMON_ONLY) == BST_CHECKED;
    FillAvailable();
}

void CRegSimpleSearchFieldPairsDlg::OnOK()
{
    // An empty list is refused and the dialog stays open, so Configure does not store a list
    // without pairs.
    if (m_pairs.GetSize() == 0) {
        ShowWarning(nullptr, 0, "You need to include at least one field in the search list");
        return;
    }
    CMyDialog::OnOK();
}
