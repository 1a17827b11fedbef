#include "interchange/importing_dlg.h"

#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "fields_ui/field_editor_table.h"
#include "foundation/number_text.h"
#include "foundation/string_lists.h"
#include "interchange/import_add_range_dlg.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_key_match.h"
#include "interchange/importing_dlg_cmds.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/draw_utils.h"
#include "ui/list_or_combo_ref.h"
#include "ui/message_box.h"

#include <algorithm>
#include <memory>

namespace {

// The Add All loop trims the record caches every so many records, and shows the record
// it has come to at every tenth trim: filling the lists, and looking for the existing
// record they show, cost more than importing a record.
constexpr int kTrimEvery = 101;
constexpr int kShowEvery = 10 * kTrimEvery;
// Add All waits for messages (Cancel, painting) at its first turn and then every so many
// records: looking for them, and the painting they bring, cost more than importing a
// record. Two thousand records take about a tenth of a second, soon enough for Cancel.
constexpr int kPumpEvery = 2048;
// The running count of an Add All is shown for each of its first records, then for every
// thousandth: redrawing it costs more than importing a record, and a thousand records
// take a few tens of milliseconds.
constexpr int kCountEachUpTo = 100;
constexpr int kCountEvery = 1000;

bool ShowsCount(int nProcessed) { return nProcessed <= kCountEachUpTo || nProcessed % kCountEvery == 0; }

const char kLargeImportQuestion[] =
    "If you are about to import a large number of records - say %d or more - you are recommended to not attempt to "
    "import them all at once. Instead, you should import the data in chunks of, say, %d records at a time. "
    "You can do this by clicking the NO button below and then using 'Add Range' instead of 'Add All'.\n\nClick "
    "'Yes' to proceed to import all records, 'No' to cancel.";

} // namespace

// ---- queue items

CImportingDlg::CImportQueueItem::CImportQueueItem() : m_nRegister(-1), m_nRecord(NO_RECORD), m_nLinkField(field_none) {}

CCloneableObject* CImportingDlg::CImportQueueItem::Clone() const
{
    CImportQueueItem* pCopy = new CImportQueueItem;
    pCopy->m_nRegister = m_nRegister;
    pCopy->m_nRecord = m_nRecord;
    pCopy->m_nLinkField = m_nLinkField;
    pCopy->m_values.CopyClonesFrom(m_values);
    return pCopy;
}

CImportingDlg::CImportQueueItem2::CImportQueueItem2() : m_nRegister(-1), m_nRecord(NO_RECORD) {}

CCloneableObject* CImportingDlg::CImportQueueItem2::Clone() const
{
    CImportQueueItem2* pCopy = new CImportQueueItem2;
    pCopy->m_nRegister = m_nRegister;
    pCopy->m_nRecord = m_nRecord;
    pCopy->m_linkFields = m_linkFields;
    pCopy->m_values.CopyClonesFrom(m_values);
    return pCopy;
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CImportingDlg, CMyDialog)
    ON_CMD(IDOK, CImportingDlgAddCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_ADD_ALL, CImportingDlgAddAllCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_ADD_RANGE, CImportingDlgAddRangeCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_EDIT, CImportingDlgEditCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_SKIP, CImportingDlgSkipCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_SKIP_ALL, CImportingDlgSkipAllCmd, CMDKIND_PLAIN)
    ON_LBN_DBLCLK(IDC_IMPORTING_RECORD_LIST, &CImportingDlg::OnImportListDoubleClick)
END_MESSAGE_MAP()

CImportingDlg::CImportingDlg(CImportDlg* pImportDlg)
    : m_pImportDlg(pImportDlg), m_pDocument(pImportDlg->GetDocument()), m_nRangeStart(0), m_nRangeEnd(0),
      m_nRecordNumber(1), m_nAmbiguityAnswer(0), m_nClashChoice(6), m_bSameForAll(FALSE), m_bPassActive(TRUE),
      m_bCompleted(FALSE), m_bFinished(FALSE), m_bAddingAll(FALSE)
{
    m_createdTargets.resize(size_t(m_pDocument->GetRegCount()));
    m_pImportDlg->m_pImportingDlg = this;
    CWnd* pParent = m_pImportDlg->GetSafeHwnd() != nullptr ? static_cast<CWnd*>(m_pImportDlg) : nullptr;
    Create(IDD_IMPORTING, pParent);
}

CImportingDlg::~CImportingDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    if (m_pImportDlg->m_pImportingDlg == this)
        m_pImportDlg->m_pImportingDlg = nullptr;
    m_queue.Clear();
    m_queue2.DeleteAll();
}

void CImportingDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMPORTING_RECORD_LIST, m_importList);
    DDX_Control(pDX, IDC_IMPORTING_EXISTING_LIST, m_existingList);
}

BOOL CImportingDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    UpdateCountsText();
    if (CWnd* pAdd = GetDlgItem(IDOK))
        pAdd->SetFocus();
    return FALSE;
}

void CImportingDlg::OnCancel()
{
    m_bFinished = TRUE;
    m_bAddingAll = FALSE;
    if (m_bPassActive) {
        m_bPassActive = FALSE;
        m_bCompleted = FALSE;
    }
    CMyDialog::OnCancel();
    RefreshControls();
}

// ---- reading

BOOL CImportingDlg::ReadFirstRecord(BOOL& bError)
{
    bError = FALSE;
    return m_pImportDlg->ReadNextRecord(bError);
}

BOOL CImportingDlg::ReadNextRecord(BOOL& bError)
{
    ++m_nRecordNumber;
    bError = FALSE;
    return m_pImportDlg->ReadNextRecord(bError);
}

void CImportingDlg::ClearCurrentRecord() { m_record.Clear(); }

void CImportingDlg::MoveToNextRecord()
{
    ClearCurrentRecord();
    BOOL bError = FALSE;
    if (!ReadNextRecord(bError))
        EndPass(!bError);
}

CReg* CImportingDlg::GetRecordRegister() const
{
    return m_record.m_pRegister != nullptr ? m_record.m_pRegister : m_pImportDlg->m_pRegister;
}

int CImportingDlg::RegisterIndex(const CReg* pRegister) const
{
    for (int i = 0; i < m_pDocument->GetRegCount(); ++i)
        if (m_pDocument->GetReg(i) == pRegister)
            return i;
    return -1;
}

// ---- showing

CString CImportingDlg::FormatValueLine(const CFieldVal& value, EField nLink) const
{
    CReg* pReg = GetRecordRegister();
    CString strLabel;
    if (nLink != field_none) {
        CReg* pTarget = pReg->GetLinkedRegister(nLink);
        strLabel = pReg->GetFieldShortLabel(nLink) + ", " +
                   (pTarget != nullptr ? pTarget->GetFieldShortLabel(value.m_nField) : CString());
    } else
        strLabel = pReg->GetFieldShortLabel(value.m_nField);
    return strLabel + ":\t" + (value.IsSet() ? value.GetEditText() : CString());
}

DWORD CImportingDlg::FindExistingQuietly()
{
    CReg* pReg = GetRecordRegister();
    if (pReg == nullptr || m_record.IsEmpty())
        return NO_RECORD;
    CImportKeyMatch match(pReg);
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
        if (m_record.GetLink(i) == field_none)
            match.AddValue(*m_record.GetValue(i));
    return match.FindFirstRecord();
}

void CImportingDlg::ShowCurrentRecord()
{
    if (GetSafeHwnd() == nullptr)
        return;
    m_importList.ResetContent();
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i) {
        const int nLine = m_importList.AddString(FormatValueLine(*m_record.GetValue(i), m_record.GetLink(i)));
        m_importList.SetItemData(nLine, DWORD_PTR(i));
    }
    // The values begin right of the longest label.
    CListOrComboRef(&m_importList).FitTabStops();

    const DWORD nExisting = m_record.m_nExisting != NO_RECORD ? m_record.m_nExisting : FindExistingQuietly();
    const BOOL bExisting = nExisting != NO_RECORD;
    m_existingList.EnableWindow(bExisting);
    if (CWnd* pLabel = GetDlgItem(IDC_IMPORTING_EXISTING_LABEL))
        pLabel->EnableWindow(bExisting);
    // Lines of another record would mislead: the list shows the existing record or
    // nothing.
    m_existingList.ResetContent();
    if (bExisting) {
        CReg* pReg = GetRecordRegister();
        CEnt* pExisting = pReg->GetEnt(nExisting);
        for (INT_PTR i = 0; pExisting != nullptr && i < m_record.GetCount(); ++i) {
            const CFieldVal* pImported = m_record.GetValue(i);
            const EField nLink = m_record.GetLink(i);
            const CFieldVal* pShown = nullptr;
            if (nLink == field_none)
                pShown = pExisting->FindFieldVal(pImported->m_nField);
            else if (CReg* pTarget = pReg->GetLinkedRegister(nLink)) {
                const DWORD nTarget = pReg->ReadLinkField(nExisting, nLink);
                if (CEnt* pTargetEnt = nTarget != NO_RECORD ? pTarget->GetEnt(nTarget) : nullptr)
                    pShown = pTargetEnt->FindFieldVal(pImported->m_nField);
            }
            CString strLine;
            if (pShown != nullptr)
                strLine = FormatValueLine(*pShown, nLink);
            else {
                std::unique_ptr<CFieldVal> pEmpty(static_cast<CFieldVal*>(pImported->Clone()));
                pEmpty->m_bNotSet = TRUE;
                strLine = FormatValueLine(*pEmpty, nLink);
            }
            m_existingList.AddString(strLine);
        }
        CListOrComboRef(&m_existingList).FitTabStops();
    }
    CString strNumber;
    strNumber.Format("Record Number %d", m_nRecordNumber);
    SetDlgItemText(IDC_IMPORTING_RECORD_NUMBER, strNumber);
    RefreshControls();
}

CString CImportingDlg::GetCountsText() const
{
    CString strText;
    const size_t nRegisters = std::max({m_updated.size(), m_added.size(), m_linked.size()});
    for (size_t r = 0; r < nRegisters; ++r) {
        const CEntConfig* pConfig =
            int(r) < m_pDocument->GetRegCount() ? m_pDocument->GetReg(int(r))->GetConfig() : nullptr;
        const CString strSingular = pConfig != nullptr ? pConfig->m_strSingular : CString("record");
        const CString strPlural = pConfig != nullptr ? pConfig->m_strPlural : CString("records");
        const std::pair<const std::vector<int>*, const char*> kinds[] = {
            {&m_updated, " updated"}, {&m_added, " added"}, {&m_linked, " linked"}};
        for (const auto& [pCounts, pszWord] : kinds) {
            const int nCount = r < pCounts->size() ? (*pCounts)[r] : 0;
            if (nCount != 0)
                AppendWithSeparator(strText, FormatCountWithNoun(0, strSingular, strPlural, nCount) + pszWord, ", ");
        }
    }
    return strText;
}

void CImportingDlg::UpdateCountsText()
{
    if (GetSafeHwnd() != nullptr && GetDlgItem(IDC_IMPORTING_COUNTS) != nullptr)
        SetDlgItemText(IDC_IMPORTING_COUNTS, GetCountsText());
}

// ---- counts

void CImportingDlg::AddCount(std::vector<int>& counts, int nRegister)
{
    if (nRegister < 0)
        return;
    if (counts.size() <= size_t(nRegister))
        counts.resize(size_t(nRegister) + 1, 0);
    ++counts[size_t(nRegister)];
    // Add All refreshes the line itself, now and then.
    if (!m_bAddingAll)
        UpdateCountsText();
}

void CImportingDlg::CountAdded(int nRegister) { AddCount(m_added, nRegister); }

void CImportingDlg::CountUpdated(int nRegister) { AddCount(m_updated, nRegister); }

void CImportingDlg::CountLinked(int nRegister) { AddCount(m_linked, nRegister); }

namespace {

int Total(const std::vector<int>& counts)
{
    int nTotal = 0;
    for (int nCount : counts)
        nTotal += nCount;
    return nTotal;
}

} // namespace

int CImportingDlg::AddedCount() const { return Total(m_added); }

int CImportingDlg::UpdatedCount() const { return Total(m_updated); }

int CImportingDlg::LinkedCount() const { return Total(m_linked); }

BOOL CImportingDlg::HasChanges() const { return AddedCount() + UpdatedCount() + LinkedCount() > 0; }

// ---- the pass

void CImportingDlg::EndPass(BOOL bCompleted)
{
    m_bCompleted = bCompleted;
    m_bPassActive = FALSE;
    m_bFinished = TRUE;
    if (GetSafeHwnd() != nullptr) {
        SetDefID(IDCANCEL);
        if (CWnd* pCancel = GetDlgItem(IDCANCEL))
            pCancel->SetFocus();
    }
    ClearCurrentRecord();
    ShowCurrentRecord();
}

// The whole run is one change period, in which an unforced trim keeps everything: forced,
// the records the run added are packed and released, and only those whose values from the
// start of the period the commit still needs stay unpacked.
void CImportingDlg::TrimCaches() { m_pDocument->TrimRecordCaches(TRUE); }

int CImportingDlg::GetAddAllThreshold(UINT nMemoryMB)
{
    if (nMemoryMB < 128)
        return 10000;
    if (nMemoryMB < 256)
        return 50000;
    if (nMemoryMB < 512)
        return 100000;
    return 250000;
}

void CImportingDlg::AddRecord()
{
    if (ImportCurrentRecord())
        MoveToNextRecord();
    ShowCurrentRecord();
}

void CImportingDlg::SkipRecord()
{
    MoveToNextRecord();
    ShowCurrentRecord();
}

void CImportingDlg::SkipAll() { EndPass(TRUE); }

void CImportingDlg::AddAllRecords()
{
    if (m_pImportDlg->m_bWarnBeforeAddAll && !m_pImportDlg->m_bAutomatic) {
        const int nThreshold = GetAddAllThreshold(GetPhysicalMemoryMB());
        if (!AskYesNo(nullptr, 0, kLargeImportQuestion, nThreshold, nThreshold / 2))
            return;
    }
    m_nRangeStart = 0;
    m_nRangeEnd = 0;
    RunAddAll();
}

void CImportingDlg::AddRange()
{
    CImportAddRangeDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    m_nRangeStart = DWORD(dlg.m_nStart);
    m_nRangeEnd = DWORD(dlg.m_nEnd);
    RunAddAll();
}

void CImportingDlg::RunAddAll()
{
    m_bAddingAll = TRUE;
    RefreshControls();
    int nProcessed = 0;
    int nRead = 0;
    while (m_bAddingAll) {
        if (!m_bPassActive || m_bFinished)
            break;
        const BOOL bPump = nRead % kPumpEvery == 0;
        if (bPump)
            PumpDialogMessages();
        // An automatic import shows its progress, with Cancel, in a window of its own;
        // once it needs the user it is manual, and the pass dialog is theirs again.
        if (m_pImportDlg->m_bAutomatic) {
            if (m_pImportDlg->ShowAddAllProgress(nProcessed, ShowsCount(nProcessed), bPump))
                OnCancel();
        } else
            m_pImportDlg->CloseAddAllProgress();
        if (!m_bAddingAll || !m_bPassActive || m_bFinished)
            break;
        const BOOL bInRange = !(m_nRangeStart > 0 && DWORD(m_nRecordNumber) < m_nRangeStart);
        if (m_nRangeEnd > 0 && DWORD(m_nRecordNumber) > m_nRangeEnd) {
            EndPass(TRUE);
            break;
        }
        if (bInRange) {
            if (!ImportCurrentRecord())
                break;
            ++nProcessed;
        }
        MoveToNextRecord();
        if (++nRead % kTrimEvery == 0)
            TrimCaches();
        if (nRead % kShowEvery == 0)
            ShowCurrentRecord();
        if (ShowsCount(nRead))
            UpdateCountsText();
    }
    TrimCaches();
    m_bAddingAll = FALSE;
    UpdateCountsText();
    m_pImportDlg->CloseAddAllProgress();
    ShowCurrentRecord();
    if (m_pImportDlg->m_bShowSummary) {
        const CString strSummary =
            FormatCountWithNoun(0, "import record processed", "import records processed", nProcessed);
        ShowInfo("ImportSummaryMsg", 0, "%s", strSummary.GetString());
    }
}

void CImportingDlg::OnImportListDoubleClick() { SendMessage(WM_COMMAND, IDC_IMPORTING_EDIT, 0); }

void CImportingDlg::EditField()
{
    const int nLine = m_importList.GetCurSel();
    if (nLine < 0)
        return;
    const INT_PTR i = INT_PTR(m_importList.GetItemData(nLine));
    if (i < 0 || i >= m_record.GetCount())
        return;
    CFieldVal* pValue = m_record.GetValue(i);
    const EField nLink = m_record.GetLink(i);
    CReg* pReg = GetRecordRegister();
    CReg* pValueRegister = nLink != field_none ? pReg->GetLinkedRegister(nLink) : pReg;
    if (!EditFieldVal(*pValue, this, pValueRegister != nullptr ? pValueRegister : pReg))
        return;
    m_importList.SetRedraw(FALSE);
    m_importList.DeleteString(UINT(nLine));
    const int nNewLine = m_importList.InsertString(nLine, FormatValueLine(*pValue, nLink));
    m_importList.SetItemData(nNewLine, DWORD_PTR(i));
    m_importList.SetCurSel(nNewLine);
    m_importList.SetRedraw(TRUE);
    m_importList.Invalidate();
}
