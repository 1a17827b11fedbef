/*
 * Turns a printer configuration into a device context with page geometry, or imitates a printer
 * that writes each page to a picture file. SetUpPrinter or SetUpFilePrinter comes first and
 * returns an empty string on success or an error text. Then StartDoc, StartPage, EndPage and
 * EndDoc run in that order for both kinds, with m_bFilePrinter choosing the path. Rectangles are
 * in device pixels, and the matching CDecimal sizes are in inches. For files, one bitmap is reused
 * for all pages and saved at the end of each.
 */
#include "render/printer_data.h"

#include "foundation/file_kinds.h"
#include "foundation/path_utils.h"
#include "foundation/printer_names.h"
#include "platform/core/win_error.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/devmode.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/printers.h"
#include "render/printer_config.h"
#include "ui/global_memory_text.h"
#include "ui/printer_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

IMPLEMENT_DYNAMIC(CPrinterData, CObject)

namespace {

const int INCH_PLACES = 8;

CDecimal Inches(double value) { return CDecimal::FromDouble(value, INCH_PLACES); }

// To the nearest pixel, halves up.
int RoundPixels(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// Never returns an empty text, because the setup methods use an empty string to report success.
CString LastErrorText()
{
    CString text = AfxSystemErrorText(GetLastError());
    if (text.IsEmpty())
        text = "unknown error";
    return text;
}

// The names the driver gives the default bin and the paper size of a
// settings record, cached by printer, port and record.
std::map<CString, CString> g_mapBinNames;
// Filled together with the bin names under the same key, and a lookup counts only when both maps
// have it.
std::map<CString, CString> g_mapPaperNames;

// Printers whose name lists need more bytes than this get empty names. At 64 bytes a paper name,
// 624 papers need 39936 and fit, while 625 need 40000 and do not.
const int MAX_NAMES_BUFFER = 39992;
// DeviceCapabilities returns names in fields of fixed width, 64 characters for papers and 24 for
// bins. A name that fills its field has no terminating zero.
const int PAPER_NAME_CHARS = 64;
const int BIN_NAME_CHARS = 24;

// Finds the position of the record's bin and paper number in the driver's number lists, then takes
// the name at the same position in the name lists. A result is cached even when no name was found,
// but the early returns below cache nothing, so those cases ask the driver again.
void GetPaperBinAndSizeNames(const CString& printer, const CString& port, HGLOBAL devModeBlock, const DEVMODE* dm,
                             CString* binName, CString* paperName)
{
    // The whole record is part of the key, so changed settings get a new entry and cannot show the
    // old names.
    const CString key = printer + "," + port + "," + GlobalMemoryToHexText(devModeBlock, ':');
    auto bin = g_mapBinNames.find(key);
    auto paper = g_mapPaperNames.find(key);
    if (bin != g_mapBinNames.end() && paper != g_mapPaperNames.end()) {
        *binName = bin->second;
        *paperName = paper->second;
        return;
    }
    binName->Empty();
    paperName->Empty();
    const int bins = DeviceCapabilities(printer, port, DC_BINS, nullptr, dm);
    const int papers = DeviceCapabilities(printer, port, DC_PAPERS, nullptr, dm);
    if (bins < 0 || papers < 0)
        return;
    // One buffer serves all four queries. The name lists are the largest, since the number lists
    // need only two bytes an entry.
    const int size = std::max(PAPER_NAME_CHARS * papers, BIN_NAME_CHARS * bins);
    if (size > MAX_NAMES_BUFFER)
        return;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 0);
    if (bins > 0 && DeviceCapabilities(printer, port, DC_BINS, buffer.data(), dm) >= 0) {
        const WORD* numbers = reinterpret_cast<const WORD*>(buffer.data());
        int found = -1;
        for (int i = 0; i < bins && found < 0; i++)
            if (numbers[i] == static_cast<WORD>(dm->dmDefaultSource))
                found = i;
        // The index must be found before this call, which overwrites the numbers with names. Index
        // 2, for example, has its name in bytes 48 to 71, and strnlen stops at the field's end.
        if (found >= 0 && DeviceCapabilities(printer, port, DC_BINNAMES, buffer.data(), dm) >= 0)
            *binName = CString(buffer.data() + found * BIN_NAME_CHARS,
                               static_cast<int>(strnlen(buffer.data() + found * BIN_NAME_CHARS, BIN_NAME_CHARS)));
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    if (papers > 0 && DeviceCapabilities(printer, port, DC_PAPERS, buffer.data(), dm) >= 0) {
        const WORD* numbers = reinterpret_cast<const WORD*>(buffer.data());
        int found = -1;
        for (int i = 0; i < papers && found < 0; i++)
            if (numbers[i] == static_cast<WORD>(dm->dmPaperSize))
                found = i;
        if (found >= 0 && DeviceCapabilities(printer, port, DC_PAPERNAMES, buffer.data(), dm) >= 0)
            *paperName = CString(buffer.data() + found * PAPER_NAME_CHARS,
                                 static_cast<int>(strnlen(buffer.data() + found * PAPER_NAME_CHARS, PAPER_NAME_CHARS)));
    }
    g_mapBinNames[key] = *binName;
    g_mapPaperNames[key] = *paperName;
}

// A settings record the printer can take: its size at least the printer's
// and a record this program wrote, unchanged since.
bool IsUsableDevMode(HGLOBAL block, const char* printer)
{
    if (block == nullptr)
        return false;
    const int needed = GetPrinterDevModeSize(printer);
    const SIZE_T size = GlobalSize(block);
    // More bytes than needed are accepted, since GlobalSize may report more than was asked for.
    // When the printer's own size cannot be found the record is refused, and SetUpPrinter falls
    // back to the printer's defaults.
    if (needed <= 0 || size == 0 || size < static_cast<SIZE_T>(needed))
        return false;
    const DEVMODE* dm = static_cast<const DEVMODE*>(GlobalLock(block));
    const bool valid = dm != nullptr && IsValidDevMode(dm, size);
    GlobalUnlock(block);
    return valid;
}

// An unknown kind makes EndPage fail instead of writing a file in some other format.
PictureFormat FormatOfKind(int fileKind)
{
    switch (fileKind) {
        case FILEKIND_JPEG: return PictureFormat::Jpeg;
        case FILEKIND_PNG: return PictureFormat::Png;
        case FILEKIND_BMP: return PictureFormat::Bmp;
        default: return PictureFormat::Unknown;
    }
}

// With fit set, the picture must stay within width by height pixels. Otherwise width is the
// resolution in dots per inch, and the picture's size follows from the paper.
struct SizePreset {
    bool fit;
    int width; // the limit, or the resolution
    int height;
};

// The preset is an index into this table, so the order of the rows matters. A value outside it
// gives 75 dots per inch.
SizePreset GetSizePreset(int preset)
{
    static const SizePreset presets[] = {{true, 640, 480},   {true, 800, 600},   {true, 1024, 768}, {true, 1280, 1024},
                                         {true, 1600, 1200}, {false, 75, 75},    {false, 150, 150}, {false, 300, 300},
                                         {false, 600, 600},  {false, 1200, 1200}};
    if (preset < 0 || preset >= static_cast<int>(std::size(presets)))
        return presets[5];
    return presets[preset];
}

} // namespace

// Names are asked from the driver again at the next printer setup.
void FreePaperNameCache()
{
    g_mapBinNames.clear();
    g_mapPaperNames.clear();
}

CPrinterData::CPrinterData() = default;

// The bitmap the context started with is selected back first, so that the page bitmap is no longer
// in use when Clear deletes it.
CPrinterData::~CPrinterData()
{
    if (m_pPreviousBitmap != nullptr && m_pDC != nullptr)
        m_pDC->SelectObject(m_pPreviousBitmap);
    Clear();
}

// Releases the settings record, the context and the page bitmap, which lets an object be set up
// again. The context goes before the bitmap, because GDI objects should not be deleted while
// selected into a context. Geometry and names keep their old values.
void CPrinterData::Clear()
{
    FreeGlobalHandle(m_hOwnDevMode);
    m_pPreviousBitmap = nullptr;
    m_pDC.reset();
    m_bitmapPage.DeleteObject();
}

// Makes the whole page a single cell. It copies the page and content rectangles, so it must run
// after both have been worked out.
void CPrinterData::SetOneCell()
{
    m_nRows = m_nColumns = 1;
    m_aCellContent.assign(1, m_rectContent);
    m_aCellPage.assign(1, m_rectPage);
}

// Opens the configuration's printer, or the system default when no printer is named, and works out
// the page in device pixels. The configuration itself is not changed. Failures after the context
// is created release everything again through Clear.
CString CPrinterData::SetUpPrinter(const CPrinterConfig& config, UINT flags)
{
    CWaitCursor wait;
    Clear();
    m_bFilePrinter = FALSE;
    HGLOBAL block = nullptr;
    if (config.NamesPrinter()) {
        m_strDriverName = config.m_strDriverName;
        m_strDeviceName = config.m_strPrinterName;
        m_strPort = config.m_strPortName;
        // A record from the database is used only when the printer can take it.
        if (IsUsableDevMode(config.m_hDevMode, m_strDeviceName))
            block = config.m_hDevMode;
    } else if (!GetDefaultPrinterSpec(&m_strDriverName, &m_strDeviceName, &m_strPort)) {
        return "system default printer not set";
    }
    // The orientation is set on a copy: the caller's configuration (and the
    // cache's key) keeps the record it was given.
    m_hOwnDevMode = block != nullptr ? DuplicateGlobalMemory(block) : GetPrinterDefaultDevMode(m_strDeviceName);
    if (m_hOwnDevMode == nullptr)
        return "unable to create default printer data settings: " + LastErrorText();
    m_strPaperBin.Empty();
    m_strPaperSize.Empty();
    DEVMODE* dm = static_cast<DEVMODE*>(GlobalLock(m_hOwnDevMode));
    if (dm == nullptr) {
        FreeGlobalHandle(m_hOwnDevMode);
        return "can't access printer data settings";
    }
    // Runs before the orientation is written into the record, so the cache key does not depend on
    // it; the orientation is added to the paper text separately.
    GetPaperBinAndSizeNames(m_strDeviceName, m_strPort, m_hOwnDevMode, dm, &m_strPaperBin, &m_strPaperSize);
    m_strPaperSize += config.IsLandscape() ? ", landscape" : ", portrait";
    // A driver heeds dmOrientation only when its bit is set in dmFields.
    dm->dmFields |= DM_ORIENTATION;
    dm->dmOrientation = config.IsLandscape() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Sealing comes after the last change to the record, since a valid record is one unchanged
    // since this program wrote it.
    SealDevMode(dm);
    m_pDC = std::make_unique<CDCWithPPIOverride>();
    const BOOL created = m_pDC->CreateDC(m_strDriverName, m_strDeviceName, m_strPort, dm);
    GlobalUnlock(m_hOwnDevMode);
    if (!created) {
        CString error = LastErrorText();
        Clear();
        return error;
    }
    m_pDC->m_bPrinting = TRUE;
    m_nResolutionX = m_pDC->GetDeviceCaps(LOGPIXELSX);
    m_nResolutionY = m_pDC->GetDeviceCaps(LOGPIXELSY);
    // Both resolutions are divisors for all the inch values below.
    if (m_nResolutionX < 1 || m_nResolutionY < 1) {
        Clear();
        return "cannot determine printer DPI";
    }
    // Capped at 24, so a device with 32 bits in one plane is treated as 24 while a one-bit printer
    // stays at 1.
    m_nColourBits = std::min(24, m_pDC->GetDeviceCaps(BITSPIXEL) * m_pDC->GetDeviceCaps(PLANES));
    m_pDC->m_nPixelsPerInchX = m_nResolutionX;
    m_pDC->m_nPixelsPerInchY = m_nResolutionY;

    const int width = m_pDC->GetDeviceCaps(HORZRES), height = m_pDC->GetDeviceCaps(VERTRES);
    const int offsetX = m_pDC->GetDeviceCaps(PHYSICALOFFSETX), offsetY = m_pDC->GetDeviceCaps(PHYSICALOFFSETY);
    const int physicalWidth = m_pDC->GetDeviceCaps(PHYSICALWIDTH);
    const int physicalHeight = m_pDC->GetDeviceCaps(PHYSICALHEIGHT);
    const double resX = m_nResolutionX, resY = m_nResolutionY;
    // The gaps are the strips of paper the driver cannot print on. At 600 dots per inch, paper
    // 5100 pixels wide with an offset of 150 and a printable width of 4800 leaves 150 pixels on
    // each side, or 0.25 inch.
    m_decDriverGapLeft = Inches(offsetX / resX);
    m_decDriverGapTop = Inches(offsetY / resY);
    m_decDriverGapRight = Inches((physicalWidth - offsetX - width) / resX);
    m_decDriverGapBottom = Inches((physicalHeight - offsetY - height) / resY);
    // Pixel 0,0 of a printer context is the first printable point, not the paper's corner, so the
    // paper starts at negative coordinates. With gaps of 150 pixels and 4800 printable, the sheet
    // runs from -150 to 4950.
    auto sheet = [&](const CDecimal& left, const CDecimal& top, const CDecimal& right, const CDecimal& bottom) {
        return CRect(-RoundPixels(left.ToDouble() * resX), -RoundPixels(top.ToDouble() * resY),
                     width + RoundPixels(right.ToDouble() * resX), height + RoundPixels(bottom.ToDouble() * resY));
    };
    m_rectPhysicalPage = sheet(m_decDriverGapLeft, m_decDriverGapTop, m_decDriverGapRight, m_decDriverGapBottom);
    // Calibrated gaps replace the driver's for the page rectangle and the margins.
    // m_rectPhysicalPage and the driver gap members keep what the driver reported.
    if (config.m_bCalibrated) {
        m_decGapLeft = config.m_decLeftGap;
        m_decGapTop = config.m_decTopGap;
        m_decGapRight = config.m_decRightGap;
        m_decGapBottom = config.m_decBottomGap;
    } else {
        m_decGapLeft = m_decDriverGapLeft;
        m_decGapTop = m_decDriverGapTop;
        m_decGapRight = m_decDriverGapRight;
        m_decGapBottom = m_decDriverGapBottom;
    }
    m_rectPage = sheet(m_decGapLeft, m_decGapTop, m_decGapRight, m_decGapBottom);
    m_rectContent = m_rectPage;
    // Margins count from the edge of the paper. With the page starting at -150 and a margin of one
    // inch at 600 dots per inch, the content starts at pixel 450.
    if ((flags & PRINTER_DATA_NO_MARGINS) == 0) {
        m_rectContent.left += RoundPixels(config.m_decLeftMargin.ToDouble() * resX);
        m_rectContent.top += RoundPixels(config.m_decTopMargin.ToDouble() * resY);
        m_rectContent.right -= RoundPixels(config.m_decRightMargin.ToDouble() * resX);
        m_rectContent.bottom -= RoundPixels(config.m_decBottomMargin.ToDouble() * resY);
    }
    // Sizes are taken back from the rounded rectangles, so that inches and pixels describe the
    // same area.
    m_decPageWidth = Inches(m_rectPage.Width() / resX);
    m_decPageHeight = Inches(m_rectPage.Height() / resY);
    m_decContentWidth = Inches(m_rectContent.Width() / resX);
    m_decContentHeight = Inches(m_rectContent.Height() / resY);
    SetOneCell();
    m_bMonochrome = !config.m_bColour;
    return CString();
}

// Prepares a bitmap in place of a printer. The paper's shape comes from the physical page of an
// already set up source, and the size preset decides how many pixels it gets. The DC is created
// last, so the earlier failures leave it null and the page methods then return FALSE.
CString CPrinterData::SetUpFilePrinter(const CPrinterData& source, const char* path, int fileKind, int sizePreset,
                                       int margin, BOOL paperEdge, COLORREF background)
{
    Clear();
    m_strOutputPath = path != nullptr ? path : "";
    m_nFileKind = fileKind;
    m_crBackground = background;
    m_strFileNameSuffix.Empty();
    m_strCurrentPageFile.Empty();
    m_aWrittenFiles.clear();
    m_nPageNumber = 1;
    m_bFilePrinter = TRUE;
    switch (fileKind) {
        case FILEKIND_JPEG: m_strDeviceName = "JPEG printer"; break;
        case FILEKIND_PNG: m_strDeviceName = "PNG printer"; break;
        case FILEKIND_BMP: m_strDeviceName = "BMP printer"; break;
        default: return "unsupported bitmap file extension";
    }
    m_strDriverName.Empty();
    m_strPort = m_strOutputPath;
    m_nColourBits = 24;
    m_strPaperSize = source.m_strPaperSize;
    m_strPaperBin.Empty();
    // The optional paper edge is a black line one pixel wide around the page, with a grey shadow
    // to the right and below.
    m_nPaperEdgeWidth = paperEdge ? 1 : 0;
    margin = std::max(0, margin);

    if (source.m_nResolutionX < 1 || source.m_nResolutionY < 1)
        return "cannot determine printer DPI";
    const double paperWidth = source.m_rectPhysicalPage.Width() / static_cast<double>(source.m_nResolutionX);
    const double paperHeight = source.m_rectPhysicalPage.Height() / static_cast<double>(source.m_nResolutionY);
    // Also protects the divisions below: paper of 0.01 inch still gives about 6 pixels at 600 dots
    // per inch, not zero.
    if (std::fabs(paperWidth) < 0.01 || std::fabs(paperHeight) < 0.01)
        return "cannot determine paper size";

    const SizePreset size = GetSizePreset(sizePreset);
    int width = 0, height = 0, resolution = 0;
    if (size.fit) {
        // Across the picture, the edge takes three pixels (left line, right line and shadow) and
        // the margin is needed on both sides. With an edge and a margin of 10 that is 23, leaving
        // 617 of 640 pixels for the paper.
        const int reserve = 3 * m_nPaperEdgeWidth + 2 * margin;
        if (size.width - reserve < 1 || size.height - reserve < 1)
            return "margins too large";
        // The paper is measured at 600 dots per inch and scaled by the tighter of the two limits,
        // which keeps its proportions. Paper of 8.5 by 11 inches within 1024 by 768 is 5100 by
        // 6600, so the height decides: the scale is about 0.116, the width 593 and the resolution
        // 70.
        const int width600 = static_cast<int>(paperWidth * 600), height600 = static_cast<int>(paperHeight * 600);
        const double scale = std::min(static_cast<double>(size.width - reserve) / width600,
                                      static_cast<double>(size.height - reserve) / height600);
        width = static_cast<int>(width600 * scale);
        height = static_cast<int>(height600 * scale);
        resolution = RoundPixels(600 * scale);
    } else {
        // At 75 dots per inch, paper 8.5 inches wide gives 637.5, rounded up to 638 pixels, and 11
        // inches gives 825.
        resolution = size.width;
        width = RoundPixels(resolution * paperWidth);
        height = RoundPixels(resolution * paperHeight);
    }
    if (resolution < 1 || width < 1 || height < 1)
        return "margins too large";
    m_nResolutionX = m_nResolutionY = resolution;
    const int edge = m_nPaperEdgeWidth;
    // The page here includes the added margin on all sides, while the content rectangle is the
    // paper itself.
    m_decPageWidth = Inches((width + 2.0 * margin) / resolution);
    m_decPageHeight = Inches((height + 2.0 * margin) / resolution);
    m_rectPage = CRect(edge, edge, width + 2 * margin + edge, height + 2 * margin + edge);
    m_rectContent = m_rectPage;
    m_rectContent.DeflateRect(margin, margin);
    m_rectPhysicalPage = m_rectPage;
    m_decContentWidth = Inches(m_rectContent.Width() / static_cast<double>(resolution));
    m_decContentHeight = Inches(m_rectContent.Height() / static_cast<double>(resolution));
    // A bitmap can be drawn on right up to its edge, so there are no unprintable gaps.
    m_decGapLeft = m_decGapTop = m_decGapRight = m_decGapBottom = Inches(0);
    m_decDriverGapLeft = m_decDriverGapTop = m_decDriverGapRight = m_decDriverGapBottom = Inches(0);
    SetOneCell();
    m_bMonochrome = source.m_bMonochrome;

    CDC display;
    m_pDC = std::make_unique<CDCWithPPIOverride>();
    if (!display.CreateDC("DISPLAY", nullptr, nullptr, nullptr) || !m_pDC->CreateCompatibleDC(&display)) {
        m_pDC.reset();
        return "cant create DC";
    }
    m_pDC->m_nPixelsPerInchX = m_pDC->m_nPixelsPerInchY = resolution;
    // Both margins plus the three edge pixels, the same amount as reserved above, so the shadow
    // ends exactly at the bitmap's border.
    const int extra = 2 * margin + 3 * edge;
    // Made from the display context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    if (!m_bitmapPage.CreateCompatibleBitmap(&display, width + extra, height + extra)) {
        m_pDC.reset();
        return "cant create bitmap";
    }
    return CString();
}

// Starts a new series of file names, with the first page again unnumbered. The page under way
// keeps its name, which was fixed in StartPage.
void CPrinterData::SetFileNameSuffix(const char* suffix)
{
    m_strFileNameSuffix = suffix != nullptr ? suffix : "";
    m_nPageNumber = 1;
}

// The suffix goes before the page number and both before the extension: report.png with suffix _a
// and page 2 becomes report_a_2.png. Page 0 means no number.
CString CPrinterData::GetPageFileName(int page) const
{
    CString folder, name, base, extension;
    SplitPath(m_strOutputPath, &folder, &name);
    if (!SplitExtension(name, &base, &extension))
        base = name;
    CString file = base + m_strFileNameSuffix;
    if (page > 0) {
        CString number;
        number.Format("_%d", page);
        file += number;
    }
    if (!extension.IsEmpty())
        file += "." + extension;
    return CombinePath(folder, file);
}

// File output has no print job to abort, so it returns FALSE, as does an object without a context.
BOOL CPrinterData::SetAbortProc(ABORTPROC proc)
{
    if (m_bFilePrinter || m_pDC == nullptr)
        return FALSE;
    return m_pDC->SetAbortProc(proc) > 0;
}

BOOL CPrinterData::StartDoc(const char* docName, const char* output)
{
    if (m_pDC == nullptr)
        return FALSE;
    // A file printer has nothing to open for the whole job; its files are created page by page in
    // EndPage.
    if (m_bFilePrinter)
        return TRUE;
    DOCINFO info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = docName;
    info.lpszOutput = output;
    return m_pDC->StartDoc(&info) > 0;
}

// For files, this selects the bitmap, paints the edge and an empty page over the previous one, and
// settles the file name.
BOOL CPrinterData::StartPage()
{
    if (m_pDC == nullptr)
        return FALSE;
    if (!m_bFilePrinter)
        return m_pDC->StartPage() > 0;
    CBitmap* previous = m_pDC->SelectObject(&m_bitmapPage);
    if (previous == nullptr)
        return FALSE;
    // Kept only the first time. If a page is started again without EndPage, the bitmap returned is
    // the page bitmap itself, and storing it would lose the original.
    if (m_pPreviousBitmap == nullptr)
        m_pPreviousBitmap = previous;
    const int edge = m_nPaperEdgeWidth;
    if (edge > 0) {
        const int right = m_rectPage.right, bottom = m_rectPage.bottom;
        const COLORREF black = RGB(0, 0, 0), grey = RGB(0x7F, 0x7F, 0x7F), white = RGB(255, 255, 255);
        // Four black lines, then the shadow shifted by one edge width, then white for the two
        // corners that the shadow leaves open. With an edge of 1 and the page's right side at 594,
        // the line is in column 594 and the shadow in column 595.
        const struct {
            CRect rect;
            COLORREF colour;
        } parts[] = {
            {CRect(0, 0, edge, bottom + edge), black},
            {CRect(right, 0, right + edge, bottom + edge), black},
            {CRect(0, 0, right + edge, edge), black},
            {CRect(0, bottom, right + edge, bottom + edge), black},
            {CRect(right + edge, edge, right + 2 * edge, bottom + 2 * edge), grey},
            {CRect(edge, bottom + edge, right + 2 * edge, bottom + 2 * edge), grey},
            {CRect(right + edge, 0, right + 2 * edge, edge), white},
            {CRect(0, bottom + edge, edge, bottom + 2 * edge), white},
        };
        for (const auto& part : parts)
            m_pDC->FillSolidRect(&part.rect, part.colour);
    }
    COLORREF background = m_crBackground;
    // Either of these values gives a white page.
    if (background == static_cast<COLORREF>(-1) || background == 0xFF000000)
        background = RGB(255, 255, 255);
    m_pDC->FillSolidRect(&m_rectPage, background);
    // The first page of a series is written without a number and gets "_1"
    // once a second page starts. A page's name is fixed when it starts, so
    // that a suffix set for the next record names only that record's pages.
    if (m_nPageNumber == 2 && !m_strCurrentPageFile.IsEmpty()) {
        const CString first = GetPageFileName(1);
        // The list of written files changes only when the rename succeeded and the last entry is
        // that first page, so that it keeps the name the file has on disk.
        if (std::rename(CStringToUtf8(m_strCurrentPageFile).c_str(), CStringToUtf8(first).c_str()) == 0 &&
            !m_aWrittenFiles.empty() && m_aWrittenFiles.back() == m_strCurrentPageFile)
            m_aWrittenFiles.back() = first;
    }
    m_strCurrentPageFile = GetPageFileName(m_nPageNumber == 1 ? 0 : m_nPageNumber);
    m_nPageNumber++;
    return TRUE;
}

// For files, the page counts as written, and enters m_aWrittenFiles, only after it has been saved.
BOOL CPrinterData::EndPage()
{
    if (m_pDC == nullptr)
        return FALSE;
    if (!m_bFilePrinter)
        return m_pDC->EndPage() > 0;
    // GDI may still be holding drawing calls in a batch; they must reach the bitmap before its
    // pixels are saved.
    GdiFlush();
    if (m_pPreviousBitmap != nullptr) {
        // The bitmap is taken out of the context before saving, because GDI functions such as
        // GetDIBits require one that is not selected.
        m_pDC->SelectObject(m_pPreviousBitmap);
        m_pPreviousBitmap = nullptr;
    }
    const PictureFormat format = FormatOfKind(m_nFileKind);
    if (format == PictureFormat::Unknown)
        return FALSE;
    // A page that cannot be written is reported: the job must not claim success.
    if (!SavePictureFile(static_cast<HBITMAP>(m_bitmapPage.GetSafeHandle()), m_strCurrentPageFile, format))
        return FALSE;
    m_aWrittenFiles.push_back(m_strCurrentPageFile);
    return TRUE;
}

BOOL CPrinterData::EndDoc()
{
    if (m_pDC == nullptr)
        return FALSE;
    if (!m_bFilePrinter)
        return m_pDC->EndDoc() > 0;
    // Still set only when a page was started but not ended. That page is dropped without being
    // saved.
    if (m_pPreviousBitmap != nullptr) {
        m_pDC->SelectObject(m_pPreviousBitmap);
        m_pPreviousBitmap = nullptr;
    }
    return TRUE;
}

// For files, this only lets go of the page in progress. Pages already saved stay on disk and in
// m_aWrittenFiles.
BOOL CPrinterData::AbortDoc()
{
    if (m_pDC == nullptr)
        return FALSE;
    if (!m_bFilePrinter)
        return m_pDC->AbortDoc() > 0;
    if (m_pPreviousBitmap != nullptr) {
        m_pDC->SelectObject(m_pPreviousBitmap);
        m_pPreviousBitmap = nullptr;
    }
    return TRUE;
}
