/*
 * Lists the records of one index and runs the commands on them. A derived dialog sets m_pIndex
 * before it calls the base OnInitDialog, which attaches the list and posts the message that later
 * widens the window. AddEnt, UpdateEnt and DeleteEnt share one course: the record routine receives
 * a batch, the list is brought back in step if the routine succeeded, the batch is closed and the
 * controls are refreshed. The index's remembered position carries the selection through this, so
 * it must be set before Resync.
 */
#include "records/ents_dlg.h"

#include "platform/gui/paint_dc.h"
#include "platform/gui/window_api.h"
#include "record_ui/record_commands.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"

#include "ui/list_preferences.h"
#include "ui/widen_within_work_area.h"

#include <algorithm>
#include <memory>
#include <vector>

BEGIN_MESSAGE_MAP(CEntsDlg, CMyDialog)
    ON_CMD(IDC_ENTS_ADD, CEntsDlgAddCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_ENTS_DUPLICATE, CEntsDlgCloneCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_ENTS_DELETE, CEntsDlgDeleteCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_ENTS_UPDATE, CEntsDlgUpdateCmd, CMDKIND_PLAIN)
    ON_NOTIFY(LWN_ACTIVATE, IDC_ENTS_LIST, &CEntsDlg::OnListActivate)
    ON_MESSAGE(WM_ENTS_FIT_WIDTH, &CEntsDlg::OnFitWidth)
END_MESSAGE_MAP()

CEntsDlg::CEntsDlg(UINT nTemplateId, CWnd* pParent, CReg* pReg)
    : CMyDialog(nTemplateId, pParent), m_pIndex(nullptr), m_pReg(pReg), m_dwAddFlags(0), m_dwNewRecordType(0),
      m_dwUpdateFlags(0), m_strListText("entsdlg")
{
    m_list.RegisterWindowClass(IDC_ENTS_LIST);
    m_list.m_bRememberPosition = TRUE;
}

CEntsDlg::~CEntsDlg() = default;

BOOL CEntsDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    m_list.SetFont(GetFont());
    m_list.SetIndex(m_pIndex, m_strListText);
    m_list.SyncToIndex(FALSE);
    // Once the window is shown and its list has its size.
    PostMessage(WM_ENTS_FIT_WIDTH);
    // With no rows to choose from, the focus goes to the Add button.
    CWnd* pFocus =
        m_pIndex != nullptr && m_pIndex->GetCount() > 0 ? static_cast<CWnd*>(&m_list) : GetDlgItem(IDC_ENTS_ADD);
    if (pFocus != nullptr)
        GotoDlgCtrl(pFocus);
    RefreshControls();
    // FALSE tells the dialog manager that the focus is already set; after TRUE it would move it to
    // its own default control.
    return FALSE;
}

LRESULT CEntsDlg::OnFitWidth(WPARAM, LPARAM)
{
    WidenForLongestTexts();
    // Centred after the widening, as the final width decides where the middle lies.
    CenterWindow();
    return 0;
}

void CEntsDlg::WidenForLongestTexts()
{
    if (m_pIndex == nullptr || m_pReg == nullptr || m_list.GetSafeHwnd() == nullptr)
        return;
    // Gives a control's place in the dialog's client coordinates, which MoveWindow expects for a
    // child and which stay comparable when the window itself moves.
    const auto placeOf = [this](CWnd& control) {
        CRect rect;
        control.GetWindowRect(&rect);
        ScreenToClient(&rect);
        return rect;
    };
    const CRect rcListBefore = placeOf(m_list);
    // A few hundred rows tell the widths; a long list is not read through for this. Each
    // column asks for its title and its longest value, not for a share of the spare width,
    // and the window widens by what the values ask beyond the titles.
    const int nRows = std::min(m_list.GetItemCount(), 500);
    const int nColumns = std::min(static_cast<int>(m_list.m_aColumns.GetSize()), int(m_pIndex->m_columns.GetSize()));
    // With 0 rows this measures the titles alone. A list column beyond the index's own columns
    // counts as empty text.
    const auto fitTo = [this, nColumns](int nRowsMeasured) {
        m_list.CColumnListWnd::FitColumnsToValues(nRowsMeasured, [this, nColumns](int nRow, int nColumn) {
            return nColumn < nColumns ? m_pIndex->m_columns[nColumn].GetCellText(m_pReg, m_list.GetRecordNoAt(nRow))
                                      : CString();
        });
    };
    const auto widthOf = [this](int nFirstColumns) {
        int nWidth = 0;
        for (int j = 0; j < nFirstColumns; ++j) {
            const CColumnListWndElt& column = m_list.m_aColumns[j];
            nWidth += column.m_cxLeftMargin + column.m_cx + column.m_cxRightMargin;
        }
        return nWidth;
    };
    {
        const int nAllColumns = static_cast<int>(m_list.m_aColumns.GetSize());
        CRect rcList;
        m_list.GetClientRect(&rcList);
        // Titles are measured first, then values, so the difference is what the values ask on top.
        // If the titles need 300, the list is 400 wide and the values need 460, the window is
        // asked to grow by 60; values needing 380 change nothing.
        fitTo(0);
        const int nForTitles = std::max(widthOf(nAllColumns), static_cast<int>(rcList.Width()));
        fitTo(nRows);
        const int nForValues = widthOf(nAllColumns);
        if (nForValues > nForTitles && WidenDialogWithinWorkArea(this, nForValues - nForTitles, &m_list) > 0)
            m_list.MeasureColumns();
    }
    // Capped at the columns present, because widthOf and the loop below index m_aColumns up to
    // this number.
    const int nWhole = std::min(m_nColumnsShownWhole, int(m_list.m_aColumns.GetSize()));
    if (nWhole > 0) {
        CRect rcList;
        m_list.GetClientRect(&rcList);
        const int nNeeded = widthOf(nWhole);
        if (nNeeded > rcList.Width() && WidenDialogWithinWorkArea(this, nNeeded - rcList.Width(), &m_list) > 0)
            m_list.MeasureColumns();
        // Where the screen allows no more, those columns ask only for what they show.
        m_list.GetClientRect(&rcList);
        // Compared with the width just read again, since the work area may have allowed less than
        // was asked. A column with no measured values keeps its width setting.
        if (widthOf(nWhole) > rcList.Width()) {
            for (int j = 0; j < nWhole; ++j)
                if (m_list.m_aColumns[j].m_cxValues > 0)
                    m_list.m_aColumns[j].m_nWidthSpec = -m_list.m_aColumns[j].m_cxValues;
            m_list.MeasureColumns();
        }
    }
    // A title as wide as the list stays so.
    const CRect rcListAfter = placeOf(m_list);
    // Only a child whose left and right edges both matched the list's follows it. If the list
    // grows from 10..410 to 10..470, a title at 10..410 is stretched to 470, while a button at
    // 10..90 keeps its size.
    if (rcListAfter.right != rcListBefore.right)
        for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            CRect rect = placeOf(*pChild);
            if (pChild == &m_list || rect.left != rcListBefore.left || rect.right != rcListBefore.right)
                continue;
            rect.right = rcListAfter.right;
            pChild->MoveWindow(&rect);
        }
}

void CEntsDlg::Resync()
{
    m_list.SyncSelection();
    m_list.SyncToIndex(FALSE);
}

DWORD CEntsDlg::GetSelectedRecord() const
{
    // Before the list has a window there is no selection to ask for.
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetRecordNoAt(m_list.GetCurSel()) : NO_RECORD;
}

DWORD CEntsDlg::GetNewRecordDefaults(CFieldValArray& presets)
{
    // Emptied first, so that nothing left in the caller's array ends up among the new record's
    // values.
    presets.DeleteAll();
    MergeMissingFieldVals(presets, m_presets);
    return m_dwNewRecordType;
}

void CEntsDlg::AddEnt(const CEnt* pBase)
{
    if (m_pReg == nullptr)
        return;
    CFieldValArray presets;
    GetNewRecordDefaults(presets);
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    DWORD nNew = NO_RECORD;
    // The record's sheet is this dialog's, which waits for it.
    if (NewEntFromTemplate(*m_pReg, pBase, &presets, m_dwAddFlags, reinterpret_cast<LPARAM>(this), pBatch, &nNew)) {
        // The index may not take the new record in, for instance when it covers one litter only.
        // The earlier position is then kept.
        if (m_pIndex != nullptr && m_pIndex->FindPosition(nNew) >= 0)
            m_pIndex->RememberPosition(nNew);
        Resync();
        // A list that opened empty (a new litter's) learns its texts only now.
        WidenForLongestTexts();
    }
    // Closed after Resync, so the list already follows the index when the views repaint, and
    // closed as well when the user cancelled.
    pBatch.reset();
    RefreshControls();
}

void CEntsDlg::UpdateEnt()
{
    if (m_pReg == nullptr)
        return;
    const DWORD nRecord = GetSelectedRecord();
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    if (ShowRecordDetails(*m_pReg, nRecord, m_dwUpdateFlags, reinterpret_cast<LPARAM>(this), pBatch)) {
        Resync();
        WidenForLongestTexts();
    }
    pBatch.reset();
    RefreshControls();
}

void CEntsDlg::DeleteEnt()
{
    const DWORD nRecord = GetSelectedRecord();
    if (m_pReg == nullptr || nRecord == NO_RECORD)
        return;
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    if (RemoveEnt(*m_pReg, this, pBatch, nRecord)) {
        // The deleted record must not stay the remembered one; without it Resync falls back to the
        // row where the list was.
        if (m_pIndex != nullptr)
            m_pIndex->RememberPosition(NO_RECORD);
        Resync();
    }
    pBatch.reset();
    RefreshControls();
}

void CEntsDlg::OnOK()
{
    // Enter reaches a dialog as OK. On a selected row it becomes the Update command, posted so
    // that this handler returns before the record's sheet opens; otherwise it closes the dialog.
    if (::GetFocus() == m_list.GetSafeHwnd() && GetSelectedRecord() != NO_RECORD)
        PostMessage(WM_COMMAND, IDC_ENTS_UPDATE, 0);
    else
        CMyDialog::OnOK();
}

void CEntsDlg::OnListActivate(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted, so that the list finishes its notification before a modal sheet starts.
    PostMessage(WM_COMMAND, IDC_ENTS_UPDATE, 0);
}

BOOL CEntsDlgRequiresSelectedEntCmd::IsEnabled()
{
    return m_pTarget->GetSelectedRecord() != NO_RECORD && CCmd<CEntsDlg>::IsEnabled();
}

void CEntsDlgCloneCmd::Execute()
{
    CReg* pReg = m_pTarget->m_pReg;
    const DWORD nRecord = m_pTarget->GetSelectedRecord();
    if (pReg != nullptr && nRecord != NO_RECORD)
        m_pTarget->AddEnt(pReg->GetEnt(nRecord));
}

// ---- over the register's unique index

BOOL CEntsWithUniqueIndexDlg::OnInitDialog()
{
    m_pIndex = m_pReg != nullptr ? m_pReg->FindIndexByName("d-uniq") : nullptr;
    return CEntsDlg::OnInitDialog();
}

// ---- over an index of the dialog's own

CEntsWithTempIndexDlg::~CEntsWithTempIndexDlg()
{
    // The name is set only once an index has been made and is about to be added, so a dialog that
    // ended early removes nothing.
    if (m_pReg != nullptr && !m_strTempIndexName.IsEmpty())
        m_pReg->RemoveIndexByName(m_strTempIndexName, FALSE, FALSE);
}

BOOL CEntsWithTempIndexDlg::OnInitDialog()
{
    CString strBase;
    std::unique_ptr<CRegIndex> pIndex(CreateTempIndex(strBase));
    // If the register is what is missing, the unique_ptr deletes the new index on return.
    if (pIndex == nullptr || m_pReg == nullptr) {
        EndDialog(3);
        return FALSE;
    }
    m_strTempIndexName = pIndex->GetName();
    // A temporary index neither marks the database changed nor is built by the register.
    m_pReg->AddIndex(pIndex.get(), CReg::ADDINDEX_DONT_BUILD | CReg::ADDINDEX_KEEP_UNMODIFIED);
    // From here the unique_ptr no longer deletes the index; it stays until the destructor removes
    // it by name.
    m_pIndex = pIndex.release();
    // CreateTempIndex has put the source index's name in strBase. The filling must come before the
    // base call, which shows the index's rows.
    m_pIndex->BuildFrom(m_pReg->FindIndexByName(strBase));
    return CEntsDlg::OnInitDialog();
}
