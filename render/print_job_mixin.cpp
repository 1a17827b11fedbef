/*
 * Runs a print job from its questions to the finished or aborted document. RunPrintJob sets up the
 * fonts and the status window, then calls the owner's PrintCopy, which asks GetY,
 * GetRemainingHeight or EnsureSpace for room; these open pages and cells through NextCell when it
 * runs out. m_bAborted is the shared stop signal: once set, NextCell does nothing and GetY gives
 * 0. The printer data belongs to the caller and is held only while the job runs.
 */
#include "render/print_job_mixin.h"

#include "foundation/named_string_map.h"
#include "foundation/printer_names.h"
#include "foundation/text_utilities.h"
#include "platform/gui/printers.h"
#include "platform/gui/win_app.h"
#include "render/label_start_row_col_dlg.h"
#include "render/print_job_status_dlg.h"
#include "render/printer_data.h"
#include "ui/button_image_layout.h"
#include "ui/message_box.h"

#include <algorithm>

namespace {

// The month, day, four-digit year and the time of day.
const UINT JOB_DATE_PARTS = 0x02 | 0x04 | 0x10 | 0x08;

enum : int {
    ANCHOR_TOP = 1,
    ANCHOR_BOTTOM = 2,
    ANCHOR_TOP_RIGHT = 5,
    ANCHOR_TOP_LEFT = 6,
    ANCHOR_BOTTOM_RIGHT = 7,
    ANCHOR_BOTTOM_LEFT = 8,
};

// Tries the named style first, against an empty map when the job has none, and takes the built-in
// text form when that fails.
void LoadStyle(CTextStyle& style, const CNamedStringMap* styles, const char* name, const char* fallback)
{
    static const CNamedStringMap s_noStyles;
    if (!style.LoadFromStringWithNames(name, styles != nullptr ? *styles : s_noStyles))
        style.LoadFromString(fallback);
}

void DrawText(CDC* dc, CFont* font, const CRect& rect, const CString& text, int anchor)
{
    if (text.IsEmpty())
        return;
    // The old font goes back afterwards because GDI cannot delete a font that is still selected,
    // and the next job deletes these.
    CFont* previous = dc->SelectObject(font);
    DrawAlignedText(dc, rect, text, anchor, DT_WORDBREAK | DT_NOPREFIX);
    dc->SelectObject(previous);
}

} // namespace

CPrintJobMixin::CPrintJobMixin() = default;

CPrintJobMixin::~CPrintJobMixin() = default;

// The number of cell rectangles on a page, 1 on plain paper and more on a label sheet; 0 when no
// job holds printer data.
int CPrintJobMixin::CellsPerPage() const
{
    return m_pPrinterData != nullptr ? static_cast<int>(m_pPrinterData->m_aCellContent.size()) : 0;
}

// A static callback gets no object, so it finds the job through the current status window. Pumping
// messages is what lets a click on Cancel arrive, hence the flag is read again afterwards.
BOOL CPrintJobMixin::AbortProc(HDC, int)
{
    CPrintJobStatusDialog* status = CPrintJobStatusDialog::GetCurrent();
    if (status == nullptr)
        return FALSE;
    if (!status->m_bCancelled)
        status->PumpDialogMessages();
    return !status->m_bCancelled;
}

BOOL CPrintJobMixin::RunPrintJob(const CNamedStringMap* styles, CWnd* parent, CPrinterData* printerData, int copies,
                                 const char* docName, const char* headerLeft, const char* headerCentre,
                                 const char* headerRight, const char* footer, UINT flags, int itemCount)
{
    if (printerData == nullptr || printerData->GetDC() == nullptr)
        return FALSE;
    m_pStyles = styles;
    m_pPrinterData = printerData;
    m_nFlags = flags;
    const CString printer = DescribePrinter(printerData->m_strDeviceName, printerData->m_strPort);
    // A file printer gets one copy whatever was asked, and a count below 1 becomes 1. The progress
    // total follows from it: 10 items in 3 copies make 30, and 0 means no bar.
    m_nCopies = printerData->m_bFilePrinter || copies < 2 ? 1 : copies;
    m_nProgressTotal = itemCount > 0 ? itemCount * m_nCopies : 0;
    m_nProgressDone = 0;
    m_strHeaderLeft = headerLeft != nullptr ? headerLeft : "";
    m_strHeaderCentre = headerCentre != nullptr ? headerCentre : "";
    m_strHeaderRight = headerRight != nullptr ? headerRight : "";
    m_strFooter = footer != nullptr ? footer : "";
    // Taken once, so every cell of the job shows the same time however long printing lasts.
    m_strDate = FormatCurrentTimeParts(JOB_DATE_PARTS);
    m_nStartRow = m_nStartColumn = 0;
    m_bJobCancelled = FALSE;
    // Without a name in the call, m_strDocName keeps what it held before.
    if (docName != nullptr && *docName != '\0')
        m_strDocName = docName;

    // A sheet of labels: where the job allows labels the user says where on the
    // (perhaps part-used) sheet the first label is; elsewhere it is refused rather
    // than printed as plain paper.
    if (CellsPerPage() > 1 && (flags & PRINT_JOB_LABELS_ALLOWED) != 0) {
        CLabelStartRowColDlg startDlg(printerData->m_nRows, printerData->m_nColumns, parent);
        if (startDlg.DoModal() != IDOK) {
            m_bJobCancelled = TRUE;
            // Cleared on every way out, so that no pointer to the caller's object outlives the
            // call.
            m_pPrinterData = nullptr;
            return FALSE;
        }
        m_nStartRow = startDlg.m_nStartRow;
        m_nStartColumn = startDlg.m_nStartColumn;
    } else if (CellsPerPage() > 1) {
        ShowWarning(nullptr, 0,
                    "Printer '%s' is configured for use with label printing.\n\nPlease use a printer that is "
                    "configured for use with plain paper",
                    LPCTSTR(printer));
        m_pPrinterData = nullptr;
        return FALSE;
    }

    // The "PDF file" printer's file is chosen before the job starts: once the status
    // window holds the input, a question asked inside the job would wait behind it.
    CString output;
    if (!printerData->m_bFilePrinter && AfxIsPdfFilePrinter(printerData->m_strDeviceName)) {
        output = AfxAskPdfOutputPath(m_strOutputName.IsEmpty() ? m_strDocName : m_strOutputName, parent);
        if (output.IsEmpty()) {
            m_bJobCancelled = TRUE;
            m_pPrinterData = nullptr;
            return FALSE;
        }
    }

    CDC* dc = printerData->GetDC();
    printerData->SetAbortProc(&CPrintJobMixin::AbortProc);
    LoadStyle(m_headerStyle, styles, "Print Header", "Times New Roman,12,Bold");
    LoadStyle(m_footerStyle, styles, "Print Footer", "Times New Roman,8");
    // The same object may run several jobs, so the fonts of the last one are released before new
    // ones are made.
    m_headerFont.DeleteObject();
    m_footerFont.DeleteObject();
    m_headerStyle.CreateFont(dc, nullptr, &m_headerFont, &m_headerMetrics);
    m_footerStyle.CreateFont(dc, nullptr, &m_footerFont, &m_footerMetrics);
    // Gives the rectangles and m_nY values before a page is open. It has to follow the font
    // creation, since the band heights come from the metrics, and it needs at least one cell.
    PrepareCell(0);

    m_pStatus = std::make_unique<CPrintJobStatusDialog>(parent, m_nProgressTotal > 0);
    // A message box or a modal dialog that comes up while the job prints closes it; the
    // job then prints on to the end.
    m_pStatus->Register();
    m_pStatus->SetDocumentText(m_strDocName);
    m_pStatus->SetPrinterText(printer);
    m_pStatus->m_bCountLabels = CellsPerPage() > 1;
    m_pStatus->ShowWindow(SW_SHOW);
    m_pStatus->UpdateWindow();

    // The parent, or the main window when there is no parent window, is disabled for the length of
    // the job so that it takes no input while messages are pumped.
    CWnd* disabled = parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : AfxGetMainWnd();
    if (disabled != nullptr && disabled->GetSafeHwnd() == nullptr)
        disabled = nullptr;
    if (disabled != nullptr)
        disabled->EnableWindow(FALSE);
    // Called before the status window is destroyed: Windows cannot activate a disabled window and
    // would bring another program to the front instead.
    auto enableAgain = [&]() {
        if (disabled != nullptr) {
            disabled->EnableWindow(TRUE);
            disabled->BringWindowToTop();
        }
    };

    if (!printerData->StartDoc(m_strDocName, output.IsEmpty() ? nullptr : LPCTSTR(output))) {
        enableAgain();
        m_pStatus.reset();
        ShowWarning(nullptr, 0, "unable to start printing");
        m_pPrinterData = nullptr;
        return FALSE;
    }

    m_bAborted = FALSE;
    m_bJobCancelled = FALSE;
    m_bPageOpen = FALSE;
    m_nPagesStarted = m_nCellsStarted = 0;
    for (m_nCopyIndex = 0; m_nCopyIndex < m_nCopies && !m_bAborted; ++m_nCopyIndex) {
        // The printed page number restarts with each copy, while the page and cell totals run on
        // through the job.
        m_nCellsInCopy = 0;
        if (!PrintCopy())
            m_bAborted = TRUE;
        else if (m_bPageOpen)
            m_nY = m_rectUsable.bottom; // the next copy starts in a new cell
    }

    if (m_bAborted) {
        printerData->AbortDoc();
    } else {
        // NextCell ends a page only when it needs another, so the last page is still open here.
        if (m_bPageOpen) {
            m_bPageOpen = FALSE;
            if (!printerData->EndPage())
                m_bAborted = TRUE;
        }
        // Cancel may have come after the last item, with PrintCopy still returning TRUE. Checked
        // before EndDoc, it drops the output instead of completing it.
        if (m_pStatus->m_bCancelled)
            m_bAborted = TRUE;
        if (m_bAborted)
            printerData->AbortDoc();
        else if (!printerData->EndDoc())
            m_bAborted = TRUE; // the file could not be completed
    }

    // The flag lives in the status window and must be copied before that is destroyed.
    m_bJobCancelled = m_pStatus->m_bCancelled;
    enableAgain();
    m_pStatus.reset();
    m_pPrinterData = nullptr;
    return !m_bAborted;
}

// Takes a cell's rectangles and cuts the header and footer bands off its content area. With
// m_nResolutionY at 600 and a header font of height 100 and external leading 4, the usable top
// moves down by 75 + 100 + 4 = 179; the footer's gap would be 600 / 12 = 50.
void CPrintJobMixin::PrepareCell(int cell)
{
    m_rectCellPage = m_pPrinterData->m_aCellPage[static_cast<size_t>(cell)];
    m_rectCellContent = m_pPrinterData->m_aCellContent[static_cast<size_t>(cell)];
    m_rectUsable = m_rectCellContent;
    // The stored texts decide whether there are bands, not the getters.
    if (!m_strHeaderLeft.IsEmpty() || !m_strHeaderCentre.IsEmpty() || !m_strHeaderRight.IsEmpty())
        m_rectUsable.top +=
            m_pPrinterData->m_nResolutionY / 8 + m_headerMetrics.tmHeight + m_headerMetrics.tmExternalLeading;
    if (!m_strFooter.IsEmpty() || (m_nFlags & (PRINT_JOB_PAGE_NUMBERS | PRINT_JOB_DATE)) != 0)
        m_rectUsable.bottom -=
            m_pPrinterData->m_nResolutionY / 12 + m_footerMetrics.tmHeight + m_footerMetrics.tmExternalLeading;
    m_nY = m_rectUsable.top;
}

// Moves to the next cell, ending a full page and opening another as needed. With the page full,
// the loop takes two rounds: the first ends the page, the second starts a new one and finds a cell
// there.
void CPrintJobMixin::NextCell()
{
    if (m_bAborted || m_pPrinterData == nullptr)
        return;
    for (;;) {
        if (!m_bPageOpen) {
            if (!m_pPrinterData->StartPage()) {
                m_bAborted = TRUE;
                return;
            }
            ++m_nPagesStarted;
            m_bPageOpen = TRUE;
            if (m_pStatus != nullptr)
                m_pStatus->ShowCounts(m_nPagesStarted, m_nCellsStarted);
            // Cells count from 0, row by row: with 3 columns, start row 1 and start column 2 give
            // cell 5. The start is then zeroed, so only the job's first sheet skips used labels.
            m_nNextCell = m_pPrinterData->m_nColumns * m_nStartRow + m_nStartColumn;
            m_nStartRow = m_nStartColumn = 0;
        }
        if (m_nNextCell < CellsPerPage())
            break;
        m_bPageOpen = FALSE;
        if (!m_pPrinterData->EndPage()) {
            m_bAborted = TRUE;
            return;
        }
    }
    // Counted before drawing, because the footer prints m_nCellsInCopy as the page number.
    ++m_nCellsStarted;
    ++m_nCellsInCopy;
    if (m_pStatus != nullptr && m_pStatus->m_bCountLabels)
        m_pStatus->ShowCounts(m_nPagesStarted, m_nCellsStarted);
    PrepareCell(m_nNextCell);
    ++m_nNextCell;
    DrawHeaderAndFooter();
}

// Draws into the strips between the content and usable areas. An owner that overrides a getter
// must still pass RunPrintJob a non-empty text for that band, or the strip may have no height.
void CPrintJobMixin::DrawHeaderAndFooter()
{
    CDC* dc = m_pPrinterData->GetDC();
    CRect header(m_rectCellContent);
    header.bottom = m_rectUsable.top;
    CRect footer(m_rectCellContent);
    footer.top = m_rectUsable.bottom;
    DrawText(dc, &m_headerFont, header, GetHeaderLeft(), ANCHOR_TOP_LEFT);
    DrawText(dc, &m_headerFont, header, GetHeaderCentre(), ANCHOR_TOP);
    DrawText(dc, &m_headerFont, header, GetHeaderRight(), ANCHOR_TOP_RIGHT);
    if ((m_nFlags & PRINT_JOB_DATE) != 0)
        DrawText(dc, &m_footerFont, footer, m_strDate, ANCHOR_BOTTOM_LEFT);
    DrawText(dc, &m_footerFont, footer, GetFooter(), ANCHOR_BOTTOM);
    if ((m_nFlags & PRINT_JOB_PAGE_NUMBERS) != 0) {
        CString number;
        // This numbers cells within the copy, so on a label sheet it counts labels, not sheets.
        number.Format("%d", m_nCellsInCopy);
        DrawText(dc, &m_footerFont, footer, number, ANCHOR_BOTTOM_RIGHT);
    }
}

// Nothing here moves m_nY down as items are printed; PrintCopy has to do that, and reaching the
// usable bottom makes the next call open a cell. *newCell is TRUE even when opening that cell
// failed, so m_bAborted must be checked too.
int CPrintJobMixin::GetY(BOOL* newCell)
{
    if (newCell != nullptr)
        *newCell = FALSE;
    if (m_bAborted)
        return 0;
    if (!m_bPageOpen || m_nY >= m_rectUsable.bottom) {
        NextCell();
        if (newCell != nullptr)
            *newCell = TRUE;
        if (m_bAborted)
            return 0;
    }
    return m_nY;
}

int CPrintJobMixin::GetRemainingHeight()
{
    const int y = GetY();
    return m_bAborted ? 0 : m_rectUsable.bottom - y;
}

// With 100 units left and a height of 150, a new cell is opened. The height should fit a whole
// usable cell, since a taller block gets one new cell and no more room than that.
void CPrintJobMixin::EnsureSpace(int height)
{
    if (GetRemainingHeight() < height)
        NextCell();
}

void CPrintJobMixin::FormatCopyCaption(const char* text)
{
    CString caption(text != nullptr ? text : "");
    if (m_nCopies > 1) {
        CString copy;
        copy.Format(", Copy %d/%d", m_nCopyIndex + 1, m_nCopies);
        caption += copy;
    }
    if (m_pStatus == nullptr)
        return;
    if (m_nProgressTotal > 0 && m_pStatus->HasProgress()) {
        ++m_nProgressDone;
        // More items than announced stretch the bar instead of overrunning it: with a total of 10,
        // the 11th item makes the range 0 to 11. The first item replaces the range the dialog
        // began with.
        const int upper = std::max(m_nProgressTotal, m_nProgressDone);
        int lower = 0, current = 0;
        m_pStatus->GetProgress().GetRange(lower, current);
        if (current != upper)
            m_pStatus->GetProgress().SetRange32(0, upper);
        m_pStatus->GetProgress().SetPos(m_nProgressDone);
    }
    m_pStatus->SetStatusText(caption);
}
