// CPrinterData: a printer/paper configuration made drawable - the printer's
// device context with its resolution, the sheet and the printable area in
// device units, the paper bin and size names and the output cells of a page
// (always one). The same class stands for the picture-file printers ("BMP
// printer", "PNG printer", "JPEG printer"): a memory device context with a
// page bitmap written to one picture file per page.
//
// Printer data of configurations are shared through a cache
// (printer_data_cache.h); picture-file printer data are made for one job.
#pragma once

#include "foundation/decimal.h"
#include "platform/core/geometry.h"
#include "platform/gui/gdi_object.h"
#include "ui/dc_with_ppi_override.h"

#include <memory>
#include <vector>

class CPrinterConfig;

// Forgets the driver's bin and paper names read so far.
void FreePaperNameCache();

// GetPrinterData flag: the content rectangle is the whole page (no margins).
constexpr UINT PRINTER_DATA_NO_MARGINS = 0x01;

// The size presets of picture files, in the order of their list.
#define PICTURE_FILE_SIZE_PRESETS                                                                                      \
    "Fit within 640x480,Fit within 800x600,Fit within 1024x768,Fit within 1280x1024,Fit within 1600x1200,75 dpi,150 "  \
    "dpi,300 dpi,600 dpi,1200 dpi"

class CPrinterData : public CObject {
    DECLARE_DYNAMIC(CPrinterData)
public:
    CPrinterData();
    ~CPrinterData() override;
    CPrinterData(const CPrinterData&) = delete;
    CPrinterData& operator=(const CPrinterData&) = delete;

    // Both answer the error text, empty on success; a failure leaves no
    // device context.
    CString SetUpPrinter(const CPrinterConfig& config, UINT flags);
    // `fileKind` FILEKIND_JPEG, FILEKIND_PNG or FILEKIND_BMP; `sizePreset`
    // an index into PICTURE_FILE_SIZE_PRESETS; `margin` in pixels.
    CString SetUpFilePrinter(const CPrinterData& source, const char* path, int fileKind, int sizePreset, int margin,
                             BOOL paperEdge, COLORREF background);

    // File printers: the text after the base name of each page file; the
    // page numbers start again at 1.
    void SetFileNameSuffix(const char* suffix);
    // base + suffix + "_<page>" (when page > 0) + "." + extension.
    CString GetPageFileName(int page) const;

    CDCWithPPIOverride* GetDC() const { return m_pDC.get(); }

    // The document and page calls of a print job, in this order. StartDoc's
    // output names the file of the "PDF file" printer (null: asked).
    BOOL SetAbortProc(ABORTPROC proc);
    BOOL StartDoc(const char* docName, const char* output = nullptr);
    BOOL StartPage();
    // File printers: FALSE when the page file could not be written.
    BOOL EndPage();
    BOOL EndDoc();
    BOOL AbortDoc();

    BOOL m_bFilePrinter = FALSE;
    CString m_strDriverName;
    CString m_strDeviceName;
    CString m_strPort;
    CString m_strPaperBin;
    CString m_strPaperSize;
    int m_nResolutionX = 0;
    int m_nResolutionY = 0;
    int m_nColourBits = 0;
    CRect m_rectPage;
    CDecimal m_decPageWidth, m_decPageHeight;
    CRect m_rectContent;
    CDecimal m_decContentWidth, m_decContentHeight;
    CDecimal m_decGapLeft, m_decGapTop, m_decGapRight, m_decGapBottom;
    CRect m_rectPhysicalPage;
    CDecimal m_decDriverGapLeft, m_decDriverGapTop, m_decDriverGapRight, m_decDriverGapBottom;
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<CRect> m_aCellContent;
    std::vector<CRect> m_aCellPage;
    BOOL m_bMonochrome = FALSE;
    // file printers
    CString m_strOutputPath;
    int m_nFileKind = 0;
    int m_nPaperEdgeWidth = 0;
    COLORREF m_crBackground = RGB(255, 255, 255);
    CString m_strFileNameSuffix;
    int m_nPageNumber = 1;
    CString m_strCurrentPageFile;
    // The page files written so far, under their final names, so that a job
    // that fails part-way can name what it left behind.
    std::vector<CString> m_aWrittenFiles;

private:
    void Clear();
    void SetOneCell();

    std::unique_ptr<CDCWithPPIOverride> m_pDC;
    CBitmap m_bitmapPage;
    CBitmap* m_pPreviousBitmap = nullptr;
    HGLOBAL m_hOwnDevMode = nullptr;
};
