/*
 * Prints a document form, or writes it as picture files, for a scope of records. SetUpPrinter
 * loads the form, finds the printer configuration it names and takes printer data for it; RunPrint
 * needs that data and refuses to start without it. PrintCopy walks the records, reloading the form
 * for each, and PrintRecordPages prepares the form, lays it out as one tall strip and cuts the
 * strip into pages. The form object, the usable rectangle and the abort flag are shared between
 * these steps, so their order matters: the watermark, for instance, uses margins that the layout
 * has worked out.
 */
#include "forms/doc_form_print_dlg.h"

#include "boxes/box_pos_spec.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "forms/doc_form_map_mgr.h"
#include "foundation/file_kinds.h"
#include "foundation/printer_names.h"
#include "foundation/term_expansion.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/dc.h"
#include "platform/gui/win_app.h"
#include "render/cached_image_ref.h"
#include "render/image.h"
#include "render/print_job_status_dlg.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box.h"

#include <algorithm>
#include <memory>

namespace {

// The counter this is compared with runs on from copy to copy: 40 records in 3 copies make 120 and
// trim the cache once, at 100.
constexpr int kRecordsBetweenCacheTrims = 100;

// The printable part of the page: the page inset by the gaps the printer cannot reach.
CRect PrintableArea(const CPrinterData& data)
{
    // The page is in device units and the gaps are measurements, so each gap is converted with the
    // resolution of its own axis.
    CRect area(data.m_rectPage);
    area.left += MeasurementToUnits(data.m_decGapLeft, data.m_nResolutionX);
    area.top += MeasurementToUnits(data.m_decGapTop, data.m_nResolutionY);
    area.right -= MeasurementToUnits(data.m_decGapRight, data.m_nResolutionX);
    area.bottom -= MeasurementToUnits(data.m_decGapBottom, data.m_nResolutionY);
    return area;
}

} // namespace

// A text passed in wins over the stored one. Without a text, a register and a name are both needed
// for the lookup; otherwise the text stays empty and it is left to CheckFormData to accept or
// refuse it.
CDocFormPrintDlg::CDocFormPrintDlg(UINT nTemplateId, CRegDoc* pDoc, LPCTSTR pszFormName, LPCTSTR pszFormText,
                                   CRegIndex* pIndex, DWORD nRecord, int nScopeMode, CWnd* pParent)
    : CFormPrintDlg(nTemplateId, pDoc, pParent, pszFormName, nullptr, pIndex, nRecord, nScopeMode),
      m_strFormText(pszFormText != nullptr ? pszFormText : "")
{
    // The name as given finds the form; the one shown has its terms expanded.
    if (m_strFormText.IsEmpty() && m_pReg != nullptr && pszFormName != nullptr)
        m_strFormText = GetRegisterFormText(m_pReg, TRUE, pszFormName);
}

CDocFormPrintDlg::~CDocFormPrintDlg() { ReleasePrinterData(m_pFormPrinterData); }

BOOL CDocFormPrintDlg::OnInitDialog()
{
    // The paper type is not chosen here: its field and label go, and what stood below
    // them moves up into their row, so that no gap is left.
    if (CWnd* pPaperType = GetDlgItem(IDC_FORM_PRINT_PAPER_TYPE)) {
        // The label has no id used here; it is found as the control just before the field in
        // window order, so it must be fetched while the field still exists.
        CWnd* pLabel = pPaperType->GetWindow(GW_HWNDPREV);
        CRect rcType, rcAbove;
        pPaperType->GetWindowRect(&rcType);
        ScreenToClient(&rcType);
        int nRowPitch = 0;
        if (CWnd* pAbove = GetDlgItem(IDC_FORM_PRINT_PAPER_SIZE)) {
            pAbove->GetWindowRect(&rcAbove);
            ScreenToClient(&rcAbove);
            // The pitch is the distance between the tops of the two rows: paper size at 60 and
            // paper type at 80 give 20, and what starts at or below the type field's bottom moves
            // up by 20. Without a paper size field the pitch stays 0 and nothing moves.
            nRowPitch = rcType.top - rcAbove.top;
        }
        pPaperType->DestroyWindow();
        if (pLabel != nullptr)
            pLabel->DestroyWindow();
        if (nRowPitch > 0)
            CloseUpRowsBelow(rcType.bottom, nRowPitch);
    }
    const BOOL bResult = CFormPrintDlg::OnInitDialog();
    // SetUpPrinter has already shown its warning when it fails. The dialog then closes with 3,
    // which differs from both IDOK and IDCANCEL.
    if (!SetUpPrinter()) {
        EndDialog(3);
        return FALSE;
    }
    ShowPrinterInfo();
    return bResult;
}

void CDocFormPrintDlg::CloseUpRowsBelow(int nTop, int nHeight)
{
    // Moving a child with SWP_NOZORDER leaves the window order alone, so the walk by GW_HWNDNEXT
    // neither skips nor repeats a control.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect rc;
        pChild->GetWindowRect(&rc);
        ScreenToClient(&rc);
        if (rc.top >= nTop)
            pChild->SetWindowPos(nullptr, rc.left, rc.top - nHeight, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The window shrinks by the same height the controls moved, keeping the space below the last
    // row as it was.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() - nHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDocFormPrintDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Fetched before the dialog ends, because the job's windows are to belong to the parent and
    // not to the closing dialog. EndDialog does not leave this function, so the members stay
    // usable while the job runs.
    m_pJobParent = GetParent();
    EndDialog(IDOK);
    // Picture files do not count as a recent use of the form.
    if (RunPrint() && !m_bSaveToFiles)
        AddToRecentForms();
}

BOOL CDocFormPrintDlg::CheckFormData()
{
    if (m_form.LoadFromString(m_strFormText))
        return TRUE;
    ShowWarning(nullptr, 0, "Invalid form data for '%s'", LPCTSTR(m_strFormName));
    return FALSE;
}

// The form is read first because it names the printer configuration. On success m_pFormPrinterData
// holds data with a device; on failure after that point it is null.
BOOL CDocFormPrintDlg::SetUpPrinter()
{
    if (!CheckFormData())
        return FALSE;
    const CString& strConfigName = m_form.m_data.m_strPrinterConfigName;
    const CRegDocConfigObjectMapMgr* pConfigs = m_pDoc != nullptr ? m_pDoc->GetPrinterConfigs() : nullptr;
    if (pConfigs == nullptr || !m_printerConfig.LoadFromMap(pConfigs->GetTexts(), strConfigName)) {
        ShowWarning(nullptr, 0, "Form '%s' uses invalid printer '%s' ", LPCTSTR(m_strFormName), LPCTSTR(strConfigName));
        return FALSE;
    }
    // The dialog may be set up more than once. The old data are given back and the pointer cleared
    // first, so that the destructor cannot release them a second time.
    ReleasePrinterData(m_pFormPrinterData);
    m_pFormPrinterData = nullptr;
    CString strError;
    m_pFormPrinterData = GetPrinterData(m_printerConfig, m_form.m_data.m_dwPrinterDataKey, strError);
    // Data can come back together with an error text or without a device, so the failure path
    // below releases them as well.
    if (m_pFormPrinterData == nullptr || !strError.IsEmpty() || m_pFormPrinterData->GetDC() == nullptr) {
        if (strError.IsEmpty())
            strError = "no device";
        ShowWarning(nullptr, 0, ExpandTermsText("Error ~initialising~ printer '%s' - %s"), LPCTSTR(strConfigName),
                    LPCTSTR(strError));
        ReleasePrinterData(m_pFormPrinterData);
        m_pFormPrinterData = nullptr;
        return FALSE;
    }
    return TRUE;
}

void CDocFormPrintDlg::ShowPrinterInfo()
{
    const CPrinterData* pData = m_pFormPrinterData;
    const struct {
        int nId;
        CString strText;
    } fields[] = {
        {IDC_FORM_PRINT_PRINTER, pData != nullptr ? DescribePrinter(pData->m_strDeviceName, pData->m_strPort) : ""},
        {IDC_FORM_PRINT_PAPER_BIN, pData != nullptr ? pData->m_strPaperBin : ""},
        {IDC_FORM_PRINT_PAPER_SIZE, pData != nullptr ? pData->m_strPaperSize : ""},
    };
    // The dialog template may lack some of these fields; those are passed over.
    for (const auto& field : fields)
        if (GetDlgItem(field.nId) != nullptr)
            SetDlgItemText(field.nId, field.strText);
}

CString CDocFormPrintDlg::MakeDocumentName() const
{
    CString strName;
    strName.Format("%s - %s", AfxGetAppName(), LPCTSTR(m_strFormName));
    if (g_bDocFormDesignMode)
        strName += " (design mode)";
    return strName;
}

// For a form "Certificate" and five records starting with "Rex" the name is "Certificate - Rex and
// 4 more"; a single record gives "Certificate - Rex". An empty scope, a first number of 0x100000
// or above, or no register leaves the form's name alone.
CString CDocFormPrintDlg::MakeOutputName(CEntScope& scope) const
{
    const int nCount = scope.GetCount();
    const DWORD nFirst = scope.First();
    if (m_pReg == nullptr || nCount < 1 || nFirst >= 0x100000)
        return m_strFormName;
    CString strName;
    strName.Format("%s - %s", LPCTSTR(m_strFormName), LPCTSTR(m_pReg->GetRecordName(nFirst)));
    if (nCount > 1) {
        CString strMore;
        strMore.Format(" and %d more", nCount - 1);
        strName += strMore;
    }
    return strName;
}

BOOL CDocFormPrintDlg::RunPrint()
{
    // Cleared before any early return, so that a failed run never shows the files of the run
    // before.
    m_aWrittenFiles.clear();
    if (m_pFormPrinterData == nullptr)
        return FALSE;
    const CNamedStringMap* pStyles =
        m_pDoc != nullptr && m_pDoc->GetTextStyles() != nullptr ? &m_pDoc->GetTextStyles()->GetTexts() : nullptr;
    // This scope serves for the count and the output name; PrintCopy makes its own.
    CEntScope scope;
    MakeScope(scope);
    const int nRecordCount = scope.GetCount();
    const CString strDocName = MakeDocumentName();
    m_strOutputName = MakeOutputName(scope);
    if (!m_bSaveToFiles) {
        const BOOL bDone = RunPrintJob(pStyles, m_pJobParent, m_pFormPrinterData, m_nCopies, strDocName, "", "", "", "",
                                       PRINT_JOB_LABELS_ALLOWED, nRecordCount);
        // A job the user cancelled or that was aborted is not reported as a printer failure.
        if (!bDone && !m_bJobCancelled && !m_bAborted)
            ReportJobFailure(*m_pFormPrinterData);
        return bDone;
    }
    // The file printer is set up from the form's real printer data and lives only for this job.
    // The number of copies is 1 here, whatever m_nCopies says.
    auto pFilePrinter = std::make_unique<CPrinterData>();
    const CString strError =
        pFilePrinter->SetUpFilePrinter(*m_pFormPrinterData, m_strOutputPath, FileKindFromExtension(m_strOutputPath),
                                       m_nSizePreset, m_nMargin, m_bPaperEdge, m_crBackground);
    if (!strError.IsEmpty()) {
        ShowWarning(nullptr, 0, "Error - %s", LPCTSTR(strError));
        return FALSE;
    }
    const BOOL bDone = RunPrintJob(pStyles, m_pJobParent, pFilePrinter.get(), 1, strDocName, "", "", "", "",
                                   PRINT_JOB_LABELS_ALLOWED, nRecordCount);
    // Copied before the file printer is destroyed, and also after a failure, so the caller can
    // tell which files exist.
    m_aWrittenFiles = pFilePrinter->m_aWrittenFiles;
    if (!bDone && !m_bJobCancelled)
        ReportJobFailure(*pFilePrinter);
    return bDone;
}

// For files, the last name written is compared with the current page's. With pages 1 and 2 written
// and page 3 current, page 3 is the one reported; if the current page is already in the list, the
// stop had another cause and nothing is shown.
void CDocFormPrintDlg::ReportJobFailure(const CPrinterData& data) const
{
    if (!data.m_bFilePrinter) {
        ShowWarning(nullptr, 0, "Error - '%s' could not be printed completely on '%s'.", LPCTSTR(m_strFormName),
                    LPCTSTR(DescribePrinter(data.m_strDeviceName, data.m_strPort)));
        return;
    }
    // A job stopped by the form itself has already said why; a page file that could not
    // be written is named with what was written before it.
    if (data.m_strCurrentPageFile.IsEmpty() ||
        (!data.m_aWrittenFiles.empty() && data.m_aWrittenFiles.back() == data.m_strCurrentPageFile))
        return;
    CString strMessage;
    strMessage.Format("Error - the picture file '%s' could not be written.", LPCTSTR(data.m_strCurrentPageFile));
    if (data.m_aWrittenFiles.empty()) {
        strMessage += "\n\nNo files were written.";
    } else {
        strMessage += "\n\nThese files were written before it:";
        for (const CString& strFile : data.m_aWrittenFiles)
            strMessage += "\n" + strFile;
    }
    ShowWarning(nullptr, 0, "%s", LPCTSTR(strMessage));
}

void CDocFormPrintDlg::AddToRecentForms() { CFormPrintDlg::AddToRecentForms(m_pDoc, m_pReg, m_strFormName); }

BOOL CDocFormPrintDlg::PrintCopy()
{
    CEntScope scope;
    MakeScope(scope);
    const BOOL bSeveral = scope.GetCount() > 1;
    int nOrdinal = 0;
    // A record number of 0x100000 or above marks the end of the scope.
    for (DWORD nRecord = scope.First(); nRecord < 0x100000; nRecord = scope.Next()) {
        // Cancel, or the program ending, may come while the messages are pumped: nothing
        // more is printed then (the database may already be closed).
        if (m_pStatus != nullptr) {
            // Pumping can itself set the cancel flag, which is why the flag is read again
            // afterwards. A cancel returns TRUE, as it is not a failure of the form or the
            // printer.
            if (!m_pStatus->m_bCancelled)
                m_pStatus->PumpDialogMessages();
            if (m_pStatus->m_bCancelled)
                return TRUE;
        }
        ++nOrdinal;
        // Several records would otherwise share one file name: three records get the suffixes _1,
        // _2 and _3, while a single one gets none.
        if (bSeveral) {
            CString strSuffix;
            strSuffix.Format("_%d", nOrdinal);
            m_pPrinterData->SetFileNameSuffix(strSuffix);
        }
        CString strCaption;
        strCaption.Format("Printing %s", LPCTSTR(m_pReg->GetRecordName(nRecord)));
        FormatCopyCaption(strCaption);
        // Preparing a record changes m_form, so it is loaded from the text again before each one.
        if (!CheckFormData() || !PrintRecordPages(nRecord))
            return FALSE;
        if (++m_nRecordsPrinted % kRecordsBetweenCacheTrims == 0)
            m_pReg->TrimRecordCache();
    }
    return TRUE;
}

BOOL CDocFormPrintDlg::PrintRecordPages(DWORD nRecord)
{
    {
        // The wait cursor ends with this block and does not last through the fetching of the
        // print-time parameters.
        CWaitCursor wait;
        m_form.PrepareForRecord(m_pReg, nRecord);
        if (m_pDoc != nullptr)
            m_form.ApplyRememberedOption(m_pReg, m_pDoc->GetDocSettings());
    }
    if (!m_form.GetPrintTimeParameters(m_pReg, nRecord, m_pStatus.get(), m_strFormName, FALSE))
        return FALSE;
    CDC* pDC = m_pPrinterData->GetDC();
    {
        CWaitCursor wait;
        // The returned position is not used; the call is made for its effect, and the abort flag
        // is read only after it.
        GetY();
        if (m_bAborted || !m_form.Layout(m_pReg, pDC, m_rectUsable.Width(), m_rectUsable.Height(), FALSE))
            return FALSE;
    }
    const CRect rectPrintable = PrintableArea(*m_pPrinterData);
    // A form without boxes lays out to 0 pages but still prints one, with its watermark and
    // border.
    const int nPages = std::max(1, m_form.m_nPageCount);
    int nBandTop = 0;
    for (int nPage = 0; nPage < nPages; ++nPage) {
        GetY();
        if (m_bAborted)
            return FALSE;
        DrawWatermark(pDC);
        // The band is this page's slice of the strip. With a usable height of 1000, a box from 900
        // to 1100 meets bands 0-1000 and 1000-2000; on the second page it is placed from -100 to
        // 100 relative to the usable top, and clipping leaves its lower 100 units.
        const CRect rectBand(0, nBandTop, m_rectUsable.Width(), nBandTop + m_rectUsable.Height());
        for (int i = 0; i < m_form.GetBoxCount(); ++i) {
            CBox* pBox = m_form.GetBox(i);
            CRect rectMeet;
            if (!rectMeet.IntersectRect(&pBox->m_rect, &rectBand))
                continue;
            CRect rectOnPage(pBox->m_rect);
            rectOnPage.OffsetRect(m_rectUsable.left, m_rectUsable.top - nBandTop);
            CRect rectClip;
            if (!rectClip.IntersectRect(&rectOnPage, &m_rectUsable) ||
                !rectClip.IntersectRect(&rectClip, &rectPrintable))
                continue;
            // The box's whole rectangle is passed beside the clip, so that a box split over pages
            // is drawn in the right place on both.
            pBox->DrawBackgroundAndFrame(m_pReg, pDC, 0, 0, rectOnPage, rectClip, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER,
                                         nRecord, pBox->m_rect);
        }
        // Drawn after the boxes and so on top of them, once on every page.
        m_form.DrawPageBorder(pDC, m_rectUsable, m_rectUsable);
        nBandTop += m_rectUsable.Height();
        // Marks the page as full for the next GetY.
        m_nY = m_rectUsable.bottom;
    }
    return TRUE;
}

// Called before the boxes so that they are drawn over the picture, and after Layout because the
// margins used below are its results.
void CDocFormPrintDlg::DrawWatermark(CDC* pDC)
{
    const CDocFormData& data = m_form.m_data;
    if (m_form.m_strResolvedWatermarkFile.IsEmpty())
        return;
    const int nResolution = std::max(1, data.m_nWatermarkResolution);
    CCachedImageRef picture;
    // Magnification and fade are kept as percentages and passed as fractions: 150 becomes 1.5. A
    // picture that cannot be had is left out without ending the job.
    if (!picture.Acquire(m_form.m_strResolvedWatermarkFile, nResolution, nResolution,
                         data.m_decWatermarkMagnification.ToDouble() / 100, data.m_nPrinterColourMode,
                         data.m_nPrinterPalette != 0, 0, data.m_crWatermarkColour,
                         data.m_decWatermarkFade.ToDouble() / 100, data.m_nWatermarkTransparent != 0))
        return;
    CImage* pImage = picture.GetImage();
    if (pImage == nullptr)
        return;
    // With bleed the picture may fill the whole cell page; without it, the target shrinks to the
    // usable area inside the form's margins.
    CRect rectTarget(m_rectCellPage);
    if (data.m_nWatermarkBleed == 0) {
        rectTarget = m_rectUsable;
        rectTarget.left += m_form.m_nLeftMargin;
        rectTarget.top += m_form.m_nTopMargin;
        rectTarget.right -= m_form.m_nRightMargin;
        rectTarget.bottom -= m_form.m_nBottomMargin;
    }
    const int nDpiX = m_pPrinterData->m_nResolutionX, nDpiY = m_pPrinterData->m_nResolutionY;
    const CSize size = pImage->GetScaledSize(nDpiX, nDpiY);
    const CPoint shift(MeasurementToUnits(data.m_decWatermarkShiftX, nDpiX),
                       MeasurementToUnits(data.m_decWatermarkShiftY, nDpiY));
    pImage->DrawAligned(pDC, rectTarget, rectTarget, CPoint(0, 0), size, data.m_nWatermarkAlignment,
                        data.m_nWatermarkTiling, data.m_nWatermarkStretch != 0, shift);
}
