// CPrintJobMixin: one print job on a printer data object, mixed into the
// dialogs that print. It first asks what the job needs to know (where a sheet
// of labels starts, which file the "PDF file" printer writes), then shows the
// "Printing" status window with Cancel, starts the document, calls the
// owner's PrintCopy once per copy (copies are collated: each is printed whole
// before the next), and ends or aborts the document. While the owner prints
// it hands out output cells (on plain paper a cell is a page), keeps the
// current y inside the cell and draws the header and footer texts, the date
// and the page number in each new cell.
//
// The "PDF file" printer commits its file only when the document ends, so a
// cancelled or failed job leaves no partial file behind.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gui/gdi_object.h"
#include "render/text_style.h"

#include <memory>

class CNamedStringMap;
class CPrinterData;
class CPrintJobStatusDialog;
class CWnd;

// Job flags.
constexpr UINT PRINT_JOB_PAGE_NUMBERS = 0x01;
constexpr UINT PRINT_JOB_LABELS_ALLOWED = 0x02;
constexpr UINT PRINT_JOB_DATE = 0x04;

class CPrintJobMixin {
public:
    CPrintJobMixin();
    virtual ~CPrintJobMixin();
    CPrintJobMixin(const CPrintJobMixin&) = delete;
    CPrintJobMixin& operator=(const CPrintJobMixin&) = delete;

    // Prints one copy; FALSE aborts the job.
    virtual BOOL PrintCopy() = 0;
    // The texts drawn in each new cell; an owner may vary them per cell.
    virtual CString GetHeaderLeft() { return m_strHeaderLeft; }
    virtual CString GetHeaderCentre() { return m_strHeaderCentre; }
    virtual CString GetHeaderRight() { return m_strHeaderRight; }
    virtual CString GetFooter() { return m_strFooter; }

    // Runs the job; TRUE unless it was refused, failed or cancelled.
    // `styles` (name -> text form) gives "Print Header" and "Print Footer";
    // `itemCount` > 0 shows a progress bar over items times copies.
    BOOL RunPrintJob(const CNamedStringMap* styles, CWnd* parent, CPrinterData* printerData, int copies,
                     const char* docName, const char* headerLeft, const char* headerCentre, const char* headerRight,
                     const char* footer, UINT flags, int itemCount);

    // For PrintCopy: the current y, first opening a new cell when no page is
    // open or the usable bottom is reached (*newCell tells); 0 once aborted.
    int GetY(BOOL* newCell = nullptr);
    // The usable bottom less the current y, after the same rule.
    int GetRemainingHeight();
    // A new cell when less than `height` remains.
    void EnsureSpace(int height);
    void NextCell();
    // The owner's status text for the item being printed (", Copy 2/3"
    // added with several copies); counts one item on the progress bar.
    void FormatCopyCaption(const char* text);

    // The spooler's question between pages: 0 (abort) without a status
    // window or once Cancel was pressed; it keeps the window responsive.
    static BOOL AbortProc(HDC dc, int error);

    CPrinterData* m_pPrinterData = nullptr;
    const CNamedStringMap* m_pStyles = nullptr;
    UINT m_nFlags = 0;
    CString m_strDocName;
    // The name the "PDF file" printer's Save box offers (without ".pdf"); the document
    // name when empty. An owner names what it prints here, a record for instance.
    CString m_strOutputName;
    BOOL m_bAborted = FALSE;
    // After a job: whether the user cancelled it (the starting label or the PDF
    // file not chosen, or Cancel in the status window, the program's end
    // included); a job that failed without being cancelled could not print or
    // write its output.
    BOOL m_bJobCancelled = FALSE;
    CRect m_rectCellPage;
    CRect m_rectCellContent;
    CRect m_rectUsable;
    int m_nY = 0;
    std::unique_ptr<CPrintJobStatusDialog> m_pStatus;
    BOOL m_bPageOpen = FALSE;
    CTextStyle m_headerStyle, m_footerStyle;
    CFont m_headerFont, m_footerFont;
    TEXTMETRIC m_headerMetrics{}, m_footerMetrics{};
    CString m_strHeaderLeft, m_strHeaderCentre, m_strHeaderRight, m_strFooter;
    int m_nCopies = 1;
    int m_nCopyIndex = 0;
    int m_nCellsInCopy = 0;
    int m_nPagesStarted = 0;
    int m_nCellsStarted = 0;
    int m_nProgressTotal = 0;
    int m_nProgressDone = 0;
    int m_nStartRow = 0, m_nStartColumn = 0;
    int m_nNextCell = 0;
    CString m_strDate;

private:
    void PrepareCell(int cell);
    void DrawHeaderAndFooter();
    int CellsPerPage() const;
};
