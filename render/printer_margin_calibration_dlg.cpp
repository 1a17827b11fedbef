#include "render/printer_margin_calibration_dlg.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/term_expansion.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "render/typesetter.h"
#include "ui/message_box.h"

namespace {

const char TEST_PAGE_TEXT[] =
    "You should see two black rectangles on this page, one in the top left corner and the other in the bottom right "
    "corner. These have been printed as close to the corners of the paper as possible. The gaps - if any - you see "
    "between these rectangles and the paper edges are the unprintable parts of the page.\r\nUse a ruler to measure "
    "these gaps as accurately as possible and enter the values into Stirpex.";

// The flags of the test page's job: no page numbers, date or label question.
const UINT TEST_PAGE_JOB_FLAGS = 0x08;

const int GAP_PLACES = 8;

} // namespace

BEGIN_MESSAGE_MAP(CPrinterMarginCalibrationDlg, CMyDialog)
    ON_CMD(IDC_CALIBRATION_TEST_PAGE, CPrinterMarginCalibrationDlgTestPageCmd, CMDKIND_PLAIN)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrinterMarginCalibrationDlg::CPrinterMarginCalibrationDlg(CRegDoc* doc, CWnd* parent)
    : CMyDialog(IDD_PRINTER_MARGIN_CALIBRATION, parent), m_pDoc(doc)
{}

CPrinterMarginCalibrationDlg::~CPrinterMarginCalibrationDlg()
{
    ReleasePrinterData(m_pPrinterDataHeld);
    m_pPrinterDataHeld = nullptr;
}

void CPrinterMarginCalibrationDlg::OnDestroy()
{
    ReleasePrinterData(m_pPrinterDataHeld);
    m_pPrinterDataHeld = nullptr;
    CMyDialog::OnDestroy();
}

BOOL CPrinterMarginCalibrationDlg::OnInitDialog()
{
    // The test page reaches the driver's limits: no margins, plain paper.
    m_config.m_strLabelPaperName.Empty();
    const CDecimal zero = CDecimal::FromDouble(0, GAP_PLACES);
    m_config.m_decTopMargin = m_config.m_decLeftMargin = m_config.m_decBottomMargin = m_config.m_decRightMargin = zero;
    CString error;
    m_pPrinterDataHeld = GetPrinterData(m_config, 0, error);
    if (m_pPrinterDataHeld == nullptr) {
        ShowWarning(nullptr, 0, ExpandTermsText("Error ~initialising~ printer '%s' - %s"),
                    LPCTSTR(m_config.GetDescription()), LPCTSTR(error));
        EndDialog(CALIBRATION_PRINTER_ERROR);
        return TRUE;
    }
    const CPrinterData& data = *m_pPrinterDataHeld;
    if (!m_config.m_bCalibrated) {
        m_config.m_decLeftGap = data.m_decDriverGapLeft;
        m_config.m_decTopGap = data.m_decDriverGapTop;
        m_config.m_decRightGap = data.m_decDriverGapRight;
        m_config.m_decBottomGap = data.m_decDriverGapBottom;
        m_config.m_bCalibrated = TRUE;
    }
    CString gaps;
    gaps.Format("left %s, top %s, right %s, bottom %s", LPCTSTR(data.m_decDriverGapLeft.FormatMeasurement()),
                LPCTSTR(data.m_decDriverGapTop.FormatMeasurement()),
                LPCTSTR(data.m_decDriverGapRight.FormatMeasurement()),
                LPCTSTR(data.m_decDriverGapBottom.FormatMeasurement()));
    CString report;
    GetDlgItemText(IDC_CALIBRATION_DRIVER_GAPS, report);
    // the template's text holds the place of the gaps; it is never used as a format
    report.Replace("%s", gaps);
    SetDlgItemText(IDC_CALIBRATION_DRIVER_GAPS, report);
    return CMyDialog::OnInitDialog();
}

void CPrinterMarginCalibrationDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    const CDecimal none = CDecimal::FromDouble(0, GAP_PLACES);
    const CDecimal most = CDecimal::FromDouble(10, GAP_PLACES);
    const struct {
        int id;
        CDecimal* gap;
    } edits[] = {
        {IDC_CALIBRATION_TOP, &m_config.m_decTopGap},
        {IDC_CALIBRATION_LEFT, &m_config.m_decLeftGap},
        {IDC_CALIBRATION_RIGHT, &m_config.m_decRightGap},
        {IDC_CALIBRATION_BOTTOM, &m_config.m_decBottomGap},
    };
    for (const auto& edit : edits) {
        DDX_Measurement(pDX, edit.id, *edit.gap, DDX_MEASURE_REPORT_INVALID);
        DDV_MeasurementRange(pDX, *edit.gap, none, most);
    }
}

void CPrinterMarginCalibrationDlg::PrintTestPage()
{
    if (m_pPrinterDataHeld == nullptr)
        return;
    const CNamedStringMap* styles =
        m_pDoc != nullptr && m_pDoc->GetTextStyles() != nullptr ? &m_pDoc->GetTextStyles()->GetTexts() : nullptr;
    RunPrintJob(styles, this, m_pPrinterDataHeld, 1, "Printer Calibration Test Page", nullptr, nullptr, nullptr,
                nullptr, TEST_PAGE_JOB_FLAGS, 0);
}

BOOL CPrinterMarginCalibrationDlg::PrintCopy()
{
    GetY();
    if (m_bAborted)
        return FALSE;
    CDC* dc = m_pPrinterData->GetDC();
    const int squareWidth = m_pPrinterData->m_nResolutionX * 3 / 2;
    const int squareHeight = m_pPrinterData->m_nResolutionY * 3 / 2;
    const CRect sheet = m_pPrinterData->m_rectPhysicalPage;
    const CRect first(sheet.left, sheet.top, sheet.left + squareWidth, sheet.top + squareHeight);
    const CRect second(sheet.right - squareWidth, sheet.bottom - squareHeight, sheet.right, sheet.bottom);
    dc->FillSolidRect(&first, RGB(0, 0, 0));
    dc->FillSolidRect(&second, RGB(0, 0, 0));

    static const CNamedStringMap s_noStyles;
    const CNamedStringMap* styles = m_pStyles != nullptr ? m_pStyles : &s_noStyles;
    const int spaceHeight = second.top - first.bottom;
    CTypesetter typesetter;
    typesetter.Layout(*styles, dc, second.left - first.right, spaceHeight, 2, TEST_PAGE_TEXT, "Default", -1, -1, 0);
    int width = typesetter.m_nExtentWidth, height = typesetter.m_nExtentHeight;
    if (typesetter.IsRotated())
        std::swap(width, height);
    const int top = first.bottom + (spaceHeight - height) / 2;
    const CRect target(first.right, top, first.right + width, top + height);
    typesetter.Draw(dc, target, target, 0);
    return TRUE;
}
