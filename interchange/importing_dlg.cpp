#include "interchange/importing_dlg.h"

#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "fields_ui/field_editor_table.h"
#include "foundation/number_text.h"
#include "interchange/import_add_range_dlg.h"
#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "interchange/import_pass.h"
#include "interchange/import_run.h"
#include "interchange/importing_dlg_cmds.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/draw_utils.h"
#include "ui/message_box.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The controls that share the width the window gains, in the order of m_initialPlaces.
const UINT kSharingControls[] = {IDC_IMPORTING_RECORD_LABEL, IDC_IMPORTING_RECORD_LIST, IDC_IMPORTING_EXISTING_LABEL,
                                 IDC_IMPORTING_EXISTING_LIST};

const char kLargeImportQuestion[] =
    "If you are about to import a large number of records - say %d or more - you are recommended to not attempt to "
    "import them all at once. Instead, you should import the data in chunks of, say, %d records at a time. "
    "You can do this by clicking the NO button below and then using 'Add Range' instead of 'Add All'.\n\nClick "
    "'Yes' to proceed to import all records, 'No' to cancel.";

} // namespace

// ---- the dialog

BEGIN_MESSAGE_MAP(CImportingDlg, CMyDialog)
    ON_CMD(IDOK, CImportingDlgAddCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_ADD_ALL, CImportingDlgAddAllCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_ADD_RANGE, CImportingDlgAddRangeCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_EDIT, CImportingDlgEditCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_SKIP, CImportingDlgSkipCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_IMPORTING_SKIP_ALL, CImportingDlgSkipAllCmd, CMDKIND_PLAIN)
    ON_LBN_DBLCLK(IDC_IMPORTING_RECORD_LIST, &CImportingDlg::OnImportListDoubleClick)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CImportingDlg::CImportingDlg(CImportDlg* pImportDlg, CImportPass& pass) : m_pImportDlg(pImportDlg), m_pass(pass)
{
    m_pImportDlg->m_pImportingDlg = this;
    // Made without its template, it would offer no help: its Help and F1 tell of it.
    m_bNoHelp = FALSE;
    CWnd* pParent = m_pImportDlg->GetSafeHwnd() != nullptr ? static_cast<CWnd*>(m_pImportDlg) : nullptr;
    Create(IDD_IMPORTING, pParent);
}

CImportingDlg::~CImportingDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    if (m_pImportDlg->m_pImportingDlg == this)
        m_pImportDlg->m_pImportingDlg = nullptr;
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
    // Never smaller than it opens; the buttons keep to the right edge, the lines under
    // the lists to the bottom.
    m_bUseMinMaxInfo = TRUE;
    m_minMaxInfo.ptMinTrackSize = CPoint(m_sizeInitial.cx, m_sizeInitial.cy);
    for (UINT nButton :
         {UINT(IDOK), UINT(IDC_IMPORTING_ADD_ALL), UINT(IDC_IMPORTING_ADD_RANGE), UINT(IDC_IMPORTING_SKIP),
          UINT(IDC_IMPORTING_SKIP_ALL), UINT(IDC_IMPORTING_EDIT), UINT(IDCANCEL), UINT(IDC_IMPORT_HELP)})
        AddControl(nButton, RCF_LEFT_MOVE | RCF_RIGHT_MOVE);
    AddControl(IDC_IMPORTING_RECORD_NUMBER, RCF_MOVE_DOWN);
    AddControl(IDC_IMPORTING_COUNTS, RCF_MOVE_DOWN | RCF_RIGHT_MOVE);
    CRect client;
    GetClientRect(&client);
    m_initialClient = client.Size();
    for (size_t i = 0; i < std::size(kSharingControls); ++i) {
        if (CWnd* pControl = GetDlgItem(int(kSharingControls[i]))) {
            pControl->GetWindowRect(&m_initialPlaces[i]);
            ScreenToClient(&m_initialPlaces[i]);
        }
    }
    UpdateCountsText();
    if (CWnd* pAdd = GetDlgItem(IDOK))
        pAdd->SetFocus();
    return FALSE;
}

void CImportingDlg::OnCancel() { m_pass.CancelPass(); }

void CImportingDlg::OnSize(UINT nType, int cx, int cy)
{
    CMyDialog::OnSize(nType, cx, cy);
    LayOutLists();
}

void CImportingDlg::LayOutLists()
{
    if (m_initialClient.cx <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    // Signed: a window made smaller than it opened narrows the lists as it moves the
    // buttons.
    const int nWider = int(client.Width() - m_initialClient.cx);
    const int nTaller = int(client.Height() - m_initialClient.cy);
    const int nLeftShare = nWider / 2;
    for (size_t i = 0; i < std::size(kSharingControls); ++i) {
        CWnd* pControl = GetDlgItem(int(kSharingControls[i]));
        if (pControl == nullptr)
            continue;
        CRect place = m_initialPlaces[i];
        const BOOL bExisting = i >= 2;
        const BOOL bList = i % 2 == 1;
        if (bExisting) {
            place.left += nLeftShare;
            place.right += nWider;
        } else
            place.right += nLeftShare;
        if (bList)
            place.bottom = std::max(place.top, place.bottom + nTaller);
        place.right = std::max(place.left, place.right);
        pControl->MoveWindow(&place);
    }
}

BOOL CImportingDlg::AreCommandsEnabled() const { return m_pass.IsPassActive() && !m_pass.IsAddingAll(); }

// ---- what the pass tells its display

void CImportingDlg::ShowPassCancelled()
{
    CMyDialog::OnCancel();
    RefreshControls();
}

void CImportingDlg::ShowPassEnded()
{
    if (GetSafeHwnd() != nullptr) {
        SetDefID(IDCANCEL);
        if (CWnd* pCancel = GetDlgItem(IDCANCEL))
            pCancel->SetFocus();
    }
}

void CImportingDlg::PumpMessages() { PumpDialogMessages(); }

void CImportingDlg::RefreshCommands() { RefreshControls(); }

// ---- showing

CString CImportingDlg::FormatValueLine(const CFieldVal& value, EField nLink) const
{
    CReg* pReg = m_pass.GetRecordRegister();
    CString strLabel;
    if (nLink != field_none) {
        CReg* pTarget = pReg->GetLinkedRegister(nLink);
        strLabel = pReg->GetFieldShortLabel(nLink) + ", " +
                   (pTarget != nullptr ? pTarget->GetFieldShortLabel(value.m_nField) : CString());
    } else
        strLabel = pReg->GetFieldShortLabel(value.m_nField);
    return strLabel + ":\t" + (value.IsSet() ? value.GetEditText() : CString());
}

void CImportingDlg::ShowCurrentRecord()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CImportRecord& record = m_pass.GetCurrentRecord();
    m_importList.ResetContent();
    for (INT_PTR i = 0; i < record.GetCount(); ++i) {
        const int nLine = m_importList.AddString(FormatValueLine(*record.GetValue(i), record.GetLink(i)));
        m_importList.SetItemData(nLine, DWORD_PTR(i));
    }
    // The values begin right of the longest label.
    m_importList.FitLabelColumn();

    const DWORD nExisting = record.m_nExisting != NO_RECORD ? record.m_nExisting : m_pass.FindExistingQuietly();
    const BOOL bExisting = nExisting != NO_RECORD;
    m_existingList.EnableWindow(bExisting);
    if (CWnd* pLabel = GetDlgItem(IDC_IMPORTING_EXISTING_LABEL))
        pLabel->EnableWindow(bExisting);
    // Lines of another record would mislead: the list shows the existing record or
    // nothing.
    m_existingList.ResetContent();
    if (bExisting) {
        CReg* pReg = m_pass.GetRecordRegister();
        CEnt* pExisting = pReg->GetEnt(nExisting);
        for (INT_PTR i = 0; pExisting != nullptr && i < record.GetCount(); ++i) {
            const CFieldVal* pImported = record.GetValue(i);
            const EField nLink = record.GetLink(i);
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
        m_existingList.FitLabelColumn();
    }
    CString strNumber;
    strNumber.Format("Record Number %d", m_pass.m_nRecordNumber);
    SetDlgItemText(IDC_IMPORTING_RECORD_NUMBER, strNumber);
    RefreshControls();
}

void CImportingDlg::UpdateCountsText()
{
    if (GetSafeHwnd() != nullptr && GetDlgItem(IDC_IMPORTING_COUNTS) != nullptr)
        SetDlgItemText(IDC_IMPORTING_COUNTS, m_pass.GetCountsText());
}

// ---- the commands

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
    if (m_pass.ImportCurrentRecord())
        m_pass.MoveToNextRecord();
    ShowCurrentRecord();
}

void CImportingDlg::SkipRecord()
{
    m_pass.MoveToNextRecord();
    ShowCurrentRecord();
}

void CImportingDlg::SkipAll() { m_pass.EndPass(TRUE); }

void CImportingDlg::AddAllRecords()
{
    if (m_pImportDlg->m_bWarnBeforeAddAll && !m_pass.GetRun().m_bAutomatic) {
        const int nThreshold = GetAddAllThreshold(GetPhysicalMemoryMB());
        if (!AskYesNo(nullptr, 0, kLargeImportQuestion, nThreshold, nThreshold / 2))
            return;
    }
    m_pass.m_nRangeStart = 0;
    m_pass.m_nRangeEnd = 0;
    m_pass.RunAddAll();
}

void CImportingDlg::AddRange()
{
    CImportAddRangeDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    m_pass.m_nRangeStart = DWORD(dlg.m_nStart);
    m_pass.m_nRangeEnd = DWORD(dlg.m_nEnd);
    m_pass.RunAddAll();
}

void CImportingDlg::OnImportListDoubleClick() { SendMessage(WM_COMMAND, IDC_IMPORTING_EDIT, 0); }

void CImportingDlg::EditField()
{
    const int nLine = m_importList.GetCurSel();
    if (nLine < 0)
        return;
    CImportRecord& record = m_pass.GetCurrentRecord();
    const INT_PTR i = INT_PTR(m_importList.GetItemData(nLine));
    if (i < 0 || i >= record.GetCount())
        return;
    CFieldVal* pValue = record.GetValue(i);
    const EField nLink = record.GetLink(i);
    CReg* pReg = m_pass.GetRecordRegister();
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
