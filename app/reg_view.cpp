/*
 * Shows one register as a list ordered by a chosen index, with a selector for the index and a find
 * box. The register's current index name and the position the index remembers are the shared
 * state: actions change these first and then refresh. OnUpdate is the full refresh, running from
 * selector to list to record display, while RefreshListAndRecord does only the last two. Two
 * counters mute the notifications the view causes itself, and a third tells the list that a search
 * made the selection. Commands are offered to the context menu's table, the current record and the
 * prototype before the base class.
 */
#include "app/reg_view.h"

#include "app/doc_form_view.h"
#include "app/ent_view_manager.h"
#include "app/reg_view_cmds.h"

#include "app/view_manager.h"
#include "document/reg_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/field_compare_data.h"
#include "fields/field_val.h"
#include "forms/form_hierarchy.h"
#include "foundation/number_text.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/frame_wnd.h"
#include "record_ui/ent_ui.h"
#include "record_ui/record_commands.h"
#include "record_ui/record_context_menu.h"
#include "records/similarity_check.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"
#include "ui/my_menu.h"

#include <memory>

IMPLEMENT_DYNCREATE(CRegView, CComboSelView)

namespace {

const char kDesigningMessage[] = "You need to finish designing the form before you can do this";

// SelectRecordInIndex fills the three places in the order record word, index title, record word.
// Any new wording must keep that order.
const char kAddedNotInIndex[] =
    "This %s does not meet the match conditions for the current index ('%s').\n\nTo see this %s listed in the main "
    "window you will need to switch to a different index (use the View box).";
const char kUpdatedNotInIndex[] =
    "Following the changes you have made, this %s no longer meets the match conditions for the current "
    "index ('%s').\n\nTo see this %s listed in the main window you will need to switch to a different index (use "
    "the View box).";

// Raises a counter for the lifetime of the guard.
class CCounterGuard {
public:
    // A counter instead of a flag, so that guards may be nested: the inner one ending leaves the
    // count above 0 until the outer one ends too.
    explicit CCounterGuard(int& nCounter) : m_nCounter(nCounter) { ++m_nCounter; }
    ~CCounterGuard() { --m_nCounter; }
    // A copied guard would lower the counter twice for one raise.
    CCounterGuard(const CCounterGuard&) = delete;
    CCounterGuard& operator=(const CCounterGuard&) = delete;

private:
    // A reference, so the counter must outlive the guard. Here they are members of the view,
    // guarded by locals of its methods.
    int& m_nCounter;
};

} // namespace

BEGIN_MESSAGE_MAP(CRegView, CComboSelView)
    ON_NOTIFY(LWN_ACTIVATE, IDC_REG_VIEW_LIST, &CRegView::OnListActivate)
    ON_NOTIFY(LWN_SELCHANGE, IDC_REG_VIEW_LIST, &CRegView::OnListSelChange)
    ON_NOTIFY(REGLWN_CONTEXTMENU, IDC_REG_VIEW_LIST, &CRegView::OnListContextMenu)
    ON_CBN_SELCHANGE(IDC_COMBO_SEL, &CRegView::OnIndexSelChange)
    ON_EN_CHANGE(IDC_REG_VIEW_FIND, &CRegView::OnFindChange)
    ON_MESSAGE(WM_REGVIEW_FIND, &CRegView::OnFindSearch)
    REGVIEW_COMMAND_ENTRIES
END_MESSAGE_MAP()

CRegView::CRegView()
    : CComboSelView(IDD_REG_VIEW), m_pRegister(nullptr), m_nComboFilling(0), m_pRecordDisplay(nullptr),
      m_nRecordDisplayItem(-1), m_nFindEcho(0), m_nSearchSelecting(0)
{
    m_bHasStatusBar = TRUE;
    m_wndList.m_bDesignModeGuard = TRUE;
    m_wndList.m_bWrapTitles = TRUE;
}

CRegView::~CRegView() = default;

CRegDoc* CRegView::GetRegDoc() const
{
    return m_pRegister != nullptr ? dynamic_cast<CRegDoc*>(m_pRegister->GetDocument()) : nullptr;
}

// The view keeps only the pointer and the position and does not delete the display. Until this is
// called the position is -1, which the other methods read as no display.
void CRegView::LinkRecordDisplay(CViewManager* pDisplay, int nItem)
{
    m_pRecordDisplay = pDisplay;
    m_nRecordDisplayItem = nItem;
}

// Gives the display only while its item is the active one. RefreshListAndRecord does not ask for
// that and keeps a hidden display up to date as well.
CEntViewManager* CRegView::GetShownRecordDisplay() const
{
    if (m_pRecordDisplay == nullptr || m_nRecordDisplayItem < 0 ||
        m_pRecordDisplay->GetActiveIndex() != m_nRecordDisplayItem)
        return nullptr;
    return dynamic_cast<CEntViewManager*>(m_pRecordDisplay->GetView(m_nRecordDisplayItem));
}

// ---- what the view shows

CRegIndex* CRegView::GetCurrentIndex() const
{
    // Looked up by name at each call instead of keeping a pointer, so an index that has been
    // removed gives null here.
    return m_pRegister != nullptr ? m_pRegister->GetIndexByName(m_strIndexName) : nullptr;
}

DWORD CRegView::GetCurrentRecordNo() const
{
    if (m_wndList.GetSafeHwnd() == nullptr || m_pRegister == nullptr)
        return NO_RECORD;
    const int nRow = m_wndList.GetCurSel();
    const CRegIndex* pIndex = GetCurrentIndex();
    // The list may lag behind its index: if the index has shrunk from 10 records to 8, a selected
    // row 9 no longer exists and counts as no record.
    if (nRow < 0 || pIndex == nullptr || nRow >= pIndex->GetCount())
        return NO_RECORD;
    const DWORD nRecord = pIndex->GetEntNo(nRow);
    // An index may still name a record that has been deleted, so the register has the last word.
    // Callers can rely on any result other than NO_RECORD being an allocated record.
    return nRecord < NO_RECORD && m_pRegister->IsAllocated(nRecord) ? nRecord : NO_RECORD;
}

void CRegView::ShowIndexByName(LPCTSTR pszName)
{
    m_strIndexName = pszName != nullptr ? pszName : "";
    m_wndList.m_bRememberPosition = TRUE;
    // The columns are laid out again only when the index or its columns changed: the
    // find box shows the same index after each key.
    CRegIndex* pIndex = GetCurrentIndex();
    if (m_wndList.GetSafeHwnd() != nullptr &&
        (pIndex != m_wndList.GetIndex() || pIndex == nullptr || pIndex->m_columns != m_shownColumns)) {
        // The column copy is emptied first, so that with no index it does not keep the columns of
        // the previous one.
        m_wndList.SetIndex(pIndex, "regview");
        m_shownColumns.RemoveAll();
        if (pIndex != nullptr)
            m_shownColumns.Copy(pIndex->m_columns);
    }
    UpdateStatusText();
}

void CRegView::RefreshListAndRecord()
{
    // The list comes first, because GetCurrentRecordNo below reads the selected row and would
    // otherwise give the display the old record. The counter is above 0 while a search sets the
    // selection.
    if (m_wndList.GetSafeHwnd() != nullptr) {
        m_wndList.SyncSelection();
        m_wndList.SyncToIndex(m_nSearchSelecting);
    }
    // The record display (forms) takes the register, index and record when it exists.
    if (m_pRecordDisplay != nullptr && m_nRecordDisplayItem >= 0)
        if (auto* pDisplay = dynamic_cast<CEntViewManager*>(m_pRecordDisplay->GetView(m_nRecordDisplayItem)))
            if (CDocFormView* pView = pDisplay->GetCurrentView())
                pView->SetStatus(m_pRegister, GetCurrentIndex(), GetCurrentRecordNo());
    UpdateStatusText();
    if (CRegDoc* pDoc = GetRegDoc())
        pDoc->RecordCurrentInHistory();
}

void CRegView::UpdateStatusText()
{
    const CRegIndex* pIndex = GetCurrentIndex();
    if (m_pRegister == nullptr || pIndex == nullptr) {
        SetStatusText("");
        return;
    }
    const int nTotal = m_pRegister->GetAllocationMap().GetCount();
    const int nCount = pIndex->GetCount();
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    // With 12 of 40 records in the index the call gets 12 and 40. With all 40 it gets -1 for the
    // total, as there is no second number to show.
    CString strText = FormatCountAndTotal(0, nCount, nCount == nTotal ? -1 : nTotal);
    // The word follows the register's total, not the index's count: 1 of 40 takes the plural, and
    // so does an empty register.
    if (pConfig != nullptr)
        strText += " " + (nTotal == 1 ? pConfig->m_strSingular : pConfig->m_strPlural);
    if (!pIndex->m_strDescription.IsEmpty())
        strText += ": " + pIndex->m_strDescription;
    SetStatusText(strText);
}

void CRegView::SelectRecordInIndex(DWORD nRecord, LPCTSTR pszMessage)
{
    CRegIndex* pIndex = GetCurrentIndex();
    if (pIndex == nullptr)
        return;
    // A record outside the index cannot be selected, so the user is told and the remembered
    // position stays. Otherwise the position is set here and the refresh below moves the list to
    // it.
    if (pIndex->FindPosition(nRecord) < 0) {
        const CEntConfig* pConfig = m_pRegister->GetConfig();
        const CString strWord = pConfig != nullptr ? pConfig->m_strSingular : CString();
        CString strMessage;
        strMessage.Format(pszMessage, LPCTSTR(strWord), LPCTSTR(pIndex->GetShownTitle()), LPCTSTR(strWord));
        ShowInfo("AddOrUpdateRecordNotInIndex", 0, "%s", LPCTSTR(strMessage));
    } else {
        pIndex->RememberPosition(nRecord);
    }
    RefreshListAndRecord();
    // An edited record may keep its row and selection, so the list is redrawn to show its new
    // text.
    m_wndList.Invalidate();
}

void CRegView::AutoSimilarityCheck(DWORD nRecord, BOOL bAdded)
{
    if (m_pRegister != nullptr)
        RunAutoSimilarityCheck(m_pRegister, nRecord, bAdded);
}

void CRegView::ClearFindBox()
{
    // Emptied even without a window, so that the next typed text is compared with nothing.
    m_strFindText.Empty();
    if (m_findBox.GetSafeHwnd() != nullptr) {
        // Setting the text makes the edit control send its change notification before
        // SetWindowText returns. The raised counter makes OnFindChange ignore it.
        CCounterGuard echo(m_nFindEcho);
        m_findBox.SetWindowText("");
    }
}

// ---- record operations

void CRegView::AddRecord(const CEnt* pTemplate, DWORD dwSheetMode)
{
    if (m_pRegister == nullptr)
        return;
    // Passed by reference, so the called dialog can leave a batch in it. It is released only at
    // the end, after the similarity check and the selection.
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = NO_RECORD;
    // Both tests are needed: the call must report success and the number must be that of a real
    // record.
    if (NewEntFromTemplate(*m_pRegister, pTemplate, nullptr, dwSheetMode, 0, pBatch, &nNew) && nNew < NO_RECORD) {
        AutoSimilarityCheck(nNew, TRUE);
        SelectRecordInIndex(nNew, kAddedNotInIndex);
    }
    pBatch.reset();
}

void CRegView::UpdateRecord(DWORD dwSheetMode)
{
    // Read once before the dialog opens, so the check and the selection afterwards concern the
    // record that was edited.
    const DWORD nRecord = GetCurrentRecordNo();
    if (m_pRegister == nullptr || nRecord == NO_RECORD)
        return;
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    if (ShowRecordDetails(*m_pRegister, nRecord, dwSheetMode, 0, pBatch)) {
        AutoSimilarityCheck(nRecord, FALSE);
        SelectRecordInIndex(nRecord, kUpdatedNotInIndex);
    }
    pBatch.reset();
}

void CRegView::DeleteRecord()
{
    const DWORD nRecord = GetCurrentRecordNo();
    if (m_pRegister == nullptr || nRecord == NO_RECORD)
        return;
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    if (RemoveEnt(*m_pRegister, AfxGetMainWnd(), pBatch, nRecord)) {
        // The deleted record must not stay the remembered one, so the position is cleared before
        // the refresh reads it.
        if (CRegIndex* pIndex = GetCurrentIndex())
            pIndex->RememberPosition(NO_RECORD);
        RefreshListAndRecord();
        m_wndList.Invalidate();
    }
    pBatch.reset();
}

void CRegView::DeleteMultipleRecords()
{
    const DWORD nRecord = GetCurrentRecordNo();
    CRegIndex* pIndex = GetCurrentIndex();
    // No current record is needed here, unlike in DeleteRecord, because the deletion works on the
    // index.
    if (m_pRegister == nullptr || pIndex == nullptr)
        return;
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    if (DeleteEnts(*m_pRegister, AfxGetMainWnd(), pBatch, pIndex, LPARAM(nRecord), 2)) {
        // The current record may have survived the deletion. Its position is then kept, and
        // cleared only when the record is gone.
        if (nRecord == NO_RECORD || !m_pRegister->IsAllocated(nRecord))
            pIndex->RememberPosition(NO_RECORD);
        RefreshListAndRecord();
        m_wndList.Invalidate();
    }
    pBatch.reset();
}

// ---- the find box

void CRegView::OnFindChange()
{
    if (m_nFindEcho > 0)
        return;
    CString strText;
    m_findBox.GetWindowText(strText);
    // Leading blanks do not count, so typing a space into an empty box leaves the text equal and
    // starts no search.
    strText.TrimLeft();
    if (strText == m_strFindText)
        return;
    m_strFindText = strText;
    // Posted, so the edit control finishes with the key first. The search reads m_strFindText when
    // it runs, so after several quick keys each message uses the newest text.
    PostMessage(WM_REGVIEW_FIND);
}

LRESULT CRegView::OnFindSearch(WPARAM, LPARAM)
{
    RunFindBoxSearch();
    return 0;
}

void CRegView::RunFindBoxSearch()
{
    CRegIndex* pIndex = GetCurrentIndex();
    // Bisection needs an order, so an index without sort fields is not searched. With fewer than
    // two records there is nothing to choose between.
    if (m_strFindText.IsEmpty() || pIndex == nullptr || pIndex->GetCount() < 2 ||
        pIndex->GetSortOrder().GetCount() == 0)
        return;
    // The first sort field alone is enough, since the later ones only order records whose first
    // field is equal.
    const CFieldCompareData* pKey = pIndex->GetSortOrder().m_keys[0];
    const EField nField = pKey->m_nField;
    const BOOL bAscending = pKey->m_bAscending;
    const int nFindLength = m_strFindText.GetLength();
    int nLow = 0, nHigh = pIndex->GetCount() - 1;
    BOOL bFound = FALSE;
    // Only the first sort field of the records the bisection visits is read, each
    // without making the record object.
    while (nLow <= nHigh) {
        const int nMiddle = (nLow + nHigh) / 2;
        CRegFieldValGetter getter;
        const CFieldVal* pValue = getter.Fetch(m_pRegister, pIndex->GetEntNo(nMiddle), nField);
        const CString strText =
            pValue != nullptr && pValue->IsSet() ? pValue->GetTextInContext(m_pRegister, pKey) : CString();
        // A record without text counts as -1, so the search goes on before it in ascending order
        // and after it in descending order. That takes blank records to be last when ascending and
        // first when descending.
        const int nResult =
            strText.IsEmpty() ? -1 : CompareText(m_strFindText, strText, CT_IGNORECASE | CT_LIMITA, nFindLength, -1);
        if (nResult == 0) {
            bFound = TRUE;
            // A match does not end the search: it goes on to the left for an earlier one. With
            // Abe, Ben, Bess, Cal and "be", row 1 matches and nHigh becomes 0. Row 0 is too low,
            // so nLow becomes 1, and Ben is chosen, not Bess.
            nHigh = nMiddle - 1;
        } else if ((bAscending ? nResult : -nResult) > 0) {
            nLow = nMiddle + 1;
        } else {
            nHigh = nMiddle - 1;
        }
    }
    // Without a match the user hears a beep and the selection stays where it was.
    if (!bFound || nLow >= pIndex->GetCount()) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    pIndex->RememberPosition(pIndex->GetEntNo(nLow));
    // Raised until the function ends, so the list is synchronized as for a search. Hint 1 has bit
    // 0 set, which spares the rebuild of the form tree on every key.
    CCounterGuard selecting(m_nSearchSelecting);
    OnUpdate(nullptr, 1, nullptr);
}

// ---- the index selector

void CRegView::GetSelectorEntries(std::vector<std::pair<const CRegIndex*, CString>>& entries) const
{
    entries.clear();
    for (int i = 0; m_pRegister != nullptr && i < m_pRegister->GetIndexCount(); ++i) {
        const CRegIndex* pIndex = m_pRegister->GetIndex(i);
        // Indexes marked internal with 1 and those without a title are left out, so the current
        // index may be one the selector does not list.
        if (pIndex->m_nInternal != 1 && !pIndex->GetTitle().IsEmpty())
            entries.emplace_back(pIndex, pIndex->GetShownTitle());
    }
}

void CRegView::SelectIndexInCombo(const CRegIndex* pIndex)
{
    CCounterGuard filling(m_nComboFilling);
    // Compares the stored pointers, not the texts, so two indexes with the same title are told
    // apart.
    for (int i = 0; i < m_combo.GetCount(); ++i)
        if (reinterpret_cast<const CRegIndex*>(m_combo.GetItemData(i)) == pIndex) {
            m_combo.SetCurSel(i);
            return;
        }
    // Reached when the index is not listed: the selector then shows no choice instead of a wrong
    // one.
    m_combo.SetCurSel(-1);
}

BOOL CRegView::RefillIndexSelector()
{
    std::vector<std::pair<const CRegIndex*, CString>> entries;
    GetSelectorEntries(entries);
    // The entries hold pointers and titles, so a renamed index is noticed even when the flag is
    // not set. This early return also keeps the find text, which is cleared only after a refill.
    // The caller must have checked the register.
    if (!m_pRegister->m_bIndexListChanged && entries == m_selectorEntries)
        return TRUE;
    m_pRegister->m_bIndexListChanged = FALSE;
    {
        CCounterGuard filling(m_nComboFilling);
        // The list lets go of its index before the selector is rebuilt, because the list of
        // indexes has changed and the old one may be gone.
        m_wndList.SetIndex(nullptr, nullptr);
        m_shownColumns.RemoveAll();
        m_combo.ResetContent();
        for (const auto& entry : entries) {
            const int nItem = m_combo.AddString(entry.second);
            // The pointer goes to the position AddString returned, which in a sorted box need not
            // be the last.
            m_combo.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(entry.first));
        }
        m_selectorEntries = entries;
    }
    CString strName = m_pRegister->GetCurrentIndexName();
    // If the current index no longer exists, the one the register gives for an empty name is used.
    // If there is none either, FALSE makes OnUpdate stop before it shows anything.
    if (m_pRegister->GetIndexByName(strName) == nullptr) {
        strName.Empty();
        if (m_pRegister->GetIndexByName(strName) == nullptr) {
            // Tried again on the next update.
            m_pRegister->m_bIndexListChanged = TRUE;
            m_selectorEntries.clear();
            return FALSE;
        }
    }
    // Stores the name again because the fallback may have changed it, and OnUpdate reads it from
    // the register.
    m_pRegister->SetCurrentIndexName(strName);
    SelectIndexInCombo(m_pRegister->GetIndexByName(strName));
    ClearFindBox();
    return TRUE;
}

void CRegView::OnIndexSelChange()
{
    if (m_nComboFilling > 0 || m_pRegister == nullptr)
        return;
    if (g_bDocFormDesignMode) {
        ShowInfo(nullptr, 0, "%s", kDesigningMessage);
        // The box already shows the new choice when this notification arrives, so the index in use
        // is selected again.
        SelectIndexInCombo(m_pRegister->GetIndexByName(m_pRegister->GetCurrentIndexName()));
        return;
    }
    const int nItem = m_combo.GetCurSel();
    const auto* pIndex = nItem >= 0 ? reinterpret_cast<const CRegIndex*>(m_combo.GetItemData(nItem)) : nullptr;
    if (pIndex == nullptr)
        return;
    // The name must be set before OnUpdate, which takes the index to show from the register.
    m_pRegister->SetCurrentIndexName(pIndex->GetName());
    OnUpdate(nullptr, 1, nullptr);
    ClearFindBox();
}

// ---- the list's notifications

void CRegView::OnListActivate(NMHDR*, LRESULT* pResult)
{
    // Posted, so the list ends its own handling of the activation before the update command opens
    // a dialog.
    PostMessage(WM_COMMAND, ID_RECORD_UPDATE);
    *pResult = 0;
}

void CRegView::OnListSelChange(NMHDR*, LRESULT* pResult)
{
    RefreshListAndRecord();
    *pResult = 0;
}

void CRegView::OnListContextMenu(NMHDR* pHdr, LRESULT* pResult)
{
    // The cast relies on the notification header being at the start of the larger structure, as
    // Windows notifications require.
    const auto* pInfo = reinterpret_cast<const NMREGINDEXCONTEXT*>(pHdr);
    ShowContextMenu(pInfo->nRow, pInfo->nRecord, pInfo->x, pInfo->y, pInfo->nAlign);
    *pResult = 0;
}

void CRegView::ShowContextMenu(int nRow, DWORD nRecord, int x, int y, UINT nAlign)
{
    if (m_pRegister == nullptr)
        return;
    CMyPopupMenu menu;
    CPoint point(x, y);
    // A negative coordinate means that no point was given. The menu then opens at the middle of
    // the row, or of the whole list when the row has no visible part.
    if (x < 0 || y < 0) {
        CRect rc;
        CRect client;
        m_wndList.GetClientRect(&client);
        CRect visible;
        if (!m_wndList.GetRowRect(&rc, nRow, FALSE) || !visible.IntersectRect(&rc, &client))
            rc = client;
        point = rc.CenterPoint();
    }
    m_wndList.ClientToScreen(&point);
    CWnd* pOwner = AfxGetMainWnd() != nullptr ? AfxGetMainWnd() : this;
    menu.m_bRelativePos = FALSE; // the point is on the screen already
    menu.SetOwnerAndPos(pOwner, point.x, point.y);
    m_dynamicCmds.Reset();
    m_dynamicCmds.SetDocument(m_pRegister->GetDocument());
    // Outside the records there is no record object, and the menu is built with null for it.
    CEnt* pEnt = nRecord < NO_RECORD ? m_pRegister->GetEnt(nRecord) : nullptr;
    BuildContextMenu(*m_pRegister, pEnt, &menu, &m_dynamicCmds);
    UpdatePopupMenuCommands(&menu, pOwner);
    // Only the centre and right alignment bits of nAlign are let through, so no other flag can
    // change how the menu works.
    const UINT nChosen = menu.TrackReturnCmd(TPM_RIGHTBUTTON | (nAlign & (TPM_CENTERALIGN | TPM_RIGHTALIGN)));
    // Sent, not posted: the table of dynamic commands is still filled.
    if (nChosen != 0)
        pOwner->SendMessage(WM_COMMAND, nChosen);
    // Emptied once the command has run, since OnCmdMsg asks this table first and would otherwise
    // go on answering for a closed menu.
    m_dynamicCmds.Reset();
}

// ---- the search half

CRegIndex* CRegView::GetDisplayedIndex() const
{
    return m_wndList.GetSafeHwnd() != nullptr ? GetCurrentIndex() : nullptr;
}

// The row is returned only when it stands for an existing record, so a selected but outdated row
// gives -1.
int CRegView::GetSelectedPosition() const { return GetCurrentRecordNo() != NO_RECORD ? m_wndList.GetCurSel() : -1; }

void CRegView::SelectPosition(int nPosition)
{
    CRegIndex* pIndex = GetCurrentIndex();
    if (pIndex == nullptr || nPosition < 0 || nPosition >= pIndex->GetCount())
        return;
    // The position is stored in the index first, and the refresh then moves the list there. A
    // position outside the index was refused above, so the selection stays.
    pIndex->RememberPosition(pIndex->GetEntNo(nPosition));
    CCounterGuard selecting(m_nSearchSelecting);
    RefreshListAndRecord();
    m_wndList.Invalidate();
}

// Changes only the index. The list shows it at the next refresh.
void CRegView::ResetSelectedPosition()
{
    if (CRegIndex* pIndex = GetCurrentIndex())
        pIndex->RememberPosition(NO_RECORD);
}

void CRegView::ShowIndex(CRegIndex* pIndex)
{
    if (m_pRegister == nullptr || pIndex == nullptr)
        return;
    m_pRegister->SetCurrentIndexName(pIndex->GetName());
    // Bit 2 of the hint makes OnUpdate select the index in the box. Bit 0 is clear, so the tree of
    // forms is reset as well.
    OnUpdate(nullptr, 4, nullptr);
}

void CRegView::UpdateSearchView() { OnUpdate(nullptr, 4, nullptr); }

CWnd* CRegView::GetDialogParent() const { return AfxGetMainWnd(); }

void CRegView::ActivateSearchView()
{
    auto* pManager = dynamic_cast<CViewManager*>(GetParent());
    if (pManager != nullptr) {
        const int nItem = pManager->IndexOfView(this);
        // Activating only when another view is shown avoids a needless switch. The comparison with
        // the count leaves out a position past the last item.
        if (nItem < pManager->GetItemCount() && nItem != pManager->GetActiveIndex())
            pManager->ActivateView(nItem);
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(this);
}

void CRegView::FocusIndexList()
{
    if (m_wndList.GetSafeHwnd() != nullptr)
        m_wndList.SetFocus();
}

// ---- CView

BOOL CRegView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The table is filled only while a context menu is being built, shown and carried out, so at
    // other times commands pass on to the record.
    if (m_dynamicCmds.RouteCmd(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (m_pRegister != nullptr) {
        const DWORD nRecord = GetCurrentRecordNo();
        // The current record comes before the prototype, so it can take a command that both would
        // accept.
        if (nRecord != NO_RECORD && RouteCmdToEnt(*m_pRegister, nRecord, nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (RouteCmdToPrototype(*m_pRegister, nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CComboSelView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CRegView::DoDataExchange(CDataExchange* pDX)
{
    CComboSelView::DoDataExchange(pDX);
    DDX_MyControl(pDX, IDC_REG_VIEW_FIND, m_findBox);
    // Data exchange can run many times, but the list must be created once, so its window handle is
    // tested. It starts with an empty rectangle and gets its size in LayoutControls.
    if (m_wndList.GetSafeHwnd() == nullptr) {
        m_wndList.Create(nullptr, "list", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                         IDC_REG_VIEW_LIST);
        if (m_toolTip.EnsureCreated()) {
            m_toolTip.SetToolText(&m_combo, "Click here to order the records differently.");
            m_toolTip.SetToolText(
                &m_findBox, ExpandTermsText("Use this box to quickly search for records by name. Just start typing "
                                            "the name here and ~AppName~ will select the first record starting "
                                            "with that name."));
            m_toolTip.Deactivate();
        }
    }
}

void CRegView::OnInitialUpdate()
{
    // The controls are made by the first UpdateData. OnUpdate holds the same step, so whichever
    // runs first does it and the other finds the flag cleared.
    if (m_bFirstUpdatePending) {
        m_bFirstUpdatePending = FALSE;
        UpdateData(FALSE);
    }
    // A database made new or opened in the same window has indexes of its own.
    if (m_pRegister != nullptr)
        m_pRegister->m_bIndexListChanged = TRUE;
    ClearFindBox();
    OnUpdate(nullptr, 0, nullptr);
}

void CRegView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (m_bFirstUpdatePending) {
        m_bFirstUpdatePending = FALSE;
        UpdateData(FALSE);
        if (m_pRegister != nullptr)
            m_pRegister->m_bIndexListChanged = TRUE;
    }
    // hint bit 0 keeps the tree of forms; anything else may have changed the forms
    if (m_pRegister != nullptr && (lHint & 1) == 0)
        ResetRegisterFormHierarchy(m_pRegister);
    // Done before the refill, which returns early and leaves the box alone when the list of
    // indexes is unchanged.
    if (m_pRegister != nullptr && (lHint & 4) != 0)
        if (CRegIndex* pIndex = m_pRegister->GetIndexByName(m_pRegister->GetCurrentIndexName()))
            SelectIndexInCombo(pIndex);
    if (m_pRegister != nullptr && m_wndList.GetSafeHwnd() != nullptr && !RefillIndexSelector())
        return;
    if (m_pRegister != nullptr) {
        // The index must be in the list before the refresh, which reads the selected row against
        // it.
        ShowIndexByName(m_pRegister->GetCurrentIndexName());
        RefreshListAndRecord();
        if (CRegDoc* pDoc = GetRegDoc())
            pDoc->RecordCurrentInHistory();
    }
    CComboSelView::OnUpdate(pSender, lHint, pHint);
}

BOOL CRegView::LayoutControls(LPRECT layout)
{
    // FALSE tells the caller that there is no list yet to place.
    if (m_wndList.GetSafeHwnd() == nullptr)
        return FALSE;
    m_wndList.MoveWindow(layout);
    return TRUE;
}

void CRegView::AdjustComboRect(LPRECT comboRect, LPCRECT layout)
{
    // The selector keeps its width; the find box and its label take the rest of the row.
    if (m_findBox.GetSafeHwnd() == nullptr)
        return;
    CRect find;
    m_findBox.GetWindowRect(&find);
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent.
    ScreenToClient(&find);
    // The box stays at least 20 wide: with its left edge at 300, a layout ending at 500 puts the
    // right edge at 500, and one ending at 310 puts it at 320.
    find.right = std::max(find.left + 20, static_cast<int>(layout->right));
    find.top = comboRect->top;
    find.bottom = comboRect->bottom;
    m_findBox.MoveWindow(&find);
}
