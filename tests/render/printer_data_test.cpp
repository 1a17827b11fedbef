// Printer data: configurations turned into device contexts with their page
// geometry (the "PDF file" printer, always present, stands for every
// printer), the cache shared by configuration and flags, and the picture-file
// printers writing one BMP, JPEG or PNG file per page.
#include "render/printer_config.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "tests/render/render_test_support.h"

#include "foundation/file_kinds.h"
#include "foundation/printer_names.h"
#include "platform/gui/dc.h"
#include "platform/gui/devmode.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/picture_file.h"
#include "platform/gui/printers.h"
#include "ui/clipboard_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The default sheet of the PDF printer in tenths of a millimetre, portrait.
void PdfPaper(int* width, int* height)
{
    HGLOBAL block = GetPrinterDefaultDevMode(PDF_PRINTER_NAME);
    ASSERT_NE(nullptr, block);
    GetDevModePaperSize(static_cast<const DEVMODE*>(GlobalLock(block)), width, height);
    GlobalUnlock(block);
    GlobalFree(block);
}

int Pixels(int tenthsOfMillimetre, int resolution)
{
    return static_cast<int>(std::lround(tenthsOfMillimetre * resolution / 254.0));
}

// A folder of this process for the files a test writes.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name)
    {
        const char* base = getenv("TMPDIR");
        m_path = fs::path(base != nullptr ? base : "/tmp") /
                 ("stirpex-printer-data-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const char* name) const { return (m_path / name).string(); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

TEST(PrinterData, ThePdfPrinterGivesTheSheetAndTheMargins)
{
    int paperWidth = 0, paperHeight = 0;
    PdfPaper(&paperWidth, &paperHeight);
    CPrinterConfig config = PdfPrinterConfig();
    config.m_decLeftMargin = CDecimal::FromDouble(1, 8);
    CPrinterData data;
    ASSERT_STREQ("", data.SetUpPrinter(config, 0));
    ASSERT_NE(nullptr, data.GetDC());
    EXPECT_TRUE(data.GetDC()->IsPrinting());
    EXPECT_FALSE(data.m_bFilePrinter);
    EXPECT_STREQ(PDF_PRINTER_NAME, data.m_strDeviceName);
    const int resolution = data.m_nResolutionX;
    ASSERT_GT(resolution, 0);
    EXPECT_EQ(resolution, data.m_nResolutionY);
    EXPECT_EQ(resolution, data.GetDC()->m_nPixelsPerInchX);
    EXPECT_EQ(24, data.m_nColourBits);
    const int width = Pixels(paperWidth, resolution), height = Pixels(paperHeight, resolution);
    EXPECT_EQ(CRect(0, 0, width, height), data.m_rectPage);
    EXPECT_EQ(data.m_rectPage, data.m_rectPhysicalPage);
    const int half = resolution / 2;
    EXPECT_EQ(CRect(resolution, half, width - half, height - half), data.m_rectContent);
    EXPECT_NEAR(width / static_cast<double>(resolution), data.m_decPageWidth.ToDouble(), 1e-7);
    EXPECT_NEAR((width - resolution - half) / static_cast<double>(resolution), data.m_decContentWidth.ToDouble(), 1e-7);
    EXPECT_EQ(0, data.m_decDriverGapLeft.ToDouble());
    EXPECT_EQ(1, data.m_nRows);
    EXPECT_EQ(1, data.m_nColumns);
    ASSERT_EQ(1u, data.m_aCellContent.size());
    EXPECT_EQ(data.m_rectContent, data.m_aCellContent[0]);
    EXPECT_EQ(data.m_rectPage, data.m_aCellPage[0]);
    EXPECT_FALSE(data.m_bMonochrome);
    CString paper = data.m_strPaperSize;
    EXPECT_EQ(paper.GetLength() - 10, paper.Find(", portrait")) << paper;

    // landscape turns the sheet; no margins gives the whole page; calibrated
    // gaps move the sheet's edges out of the printable area
    config.m_nOrientation = 1;
    config.m_bColour = FALSE;
    config.m_bCalibrated = TRUE;
    config.m_decLeftGap = CDecimal::FromDouble(0.25, 8);
    config.m_decBottomGap = CDecimal::FromDouble(0.1, 8);
    CPrinterData turned;
    ASSERT_STREQ("", turned.SetUpPrinter(config, PRINTER_DATA_NO_MARGINS));
    const int quarter = static_cast<int>(std::floor(0.25 * resolution + 0.5));
    const int tenth = static_cast<int>(std::floor(0.1 * resolution + 0.5));
    EXPECT_EQ(CRect(-quarter, 0, height, width + tenth), turned.m_rectPage);
    EXPECT_EQ(CRect(0, 0, height, width), turned.m_rectPhysicalPage);
    EXPECT_EQ(turned.m_rectPage, turned.m_rectContent);
    EXPECT_TRUE(turned.m_bMonochrome);
    EXPECT_EQ(0.25, turned.m_decGapLeft.ToDouble());
    paper = turned.m_strPaperSize;
    EXPECT_EQ(paper.GetLength() - 11, paper.Find(", landscape")) << paper;
    // the caller's configuration keeps the settings it had
    EXPECT_TRUE(config.IsEqual(&config));
    CPrinterConfig again = PdfPrinterConfig();
    EXPECT_TRUE(GlobalMemoryEqual(again.m_hDevMode, config.m_hDevMode));
}

TEST(PrinterData, BadStoredSettingsFallBackToThePrintersOwn)
{
    CPrinterConfig config = PdfPrinterConfig();
    // a shared database hands over a short block and a damaged one
    HGLOBAL shortBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    config.SetDevMode(shortBlock);
    GlobalFree(shortBlock);
    CPrinterData data;
    EXPECT_STREQ("", data.SetUpPrinter(config, 0));
    EXPECT_GT(data.m_rectPage.Width(), 0);

    CPrinterConfig damaged = PdfPrinterConfig();
    DEVMODE* dm = static_cast<DEVMODE*>(GlobalLock(damaged.m_hDevMode));
    dm->dmPaperSize = 32000;
    dm->dmYResolution = -5;
    GlobalUnlock(damaged.m_hDevMode);
    CPrinterData fallback;
    EXPECT_STREQ("", fallback.SetUpPrinter(damaged, 0));
    EXPECT_EQ(data.m_rectPage, fallback.m_rectPage);
    EXPECT_EQ(data.m_nResolutionX, fallback.m_nResolutionX);
}

TEST(PrinterData, AnUnknownPrinterIsAnError)
{
    CPrinterConfig config = PdfPrinterConfig();
    config.m_strPrinterName = "No Such Printer";
    CString error;
    EXPECT_EQ(nullptr, GetPrinterData(config, 0, error));
    EXPECT_FALSE(error.IsEmpty());
}

TEST(PrinterData, TheCacheSharesByConfigurationAndFlags)
{
    FreeUnusedPrinterData();
    const int before = GetCachedPrinterDataCount();
    CString error = "old";
    const CPrinterConfig portrait = PdfPrinterConfig();
    CPrinterConfig landscape = PdfPrinterConfig();
    landscape.m_nOrientation = 1;
    CPrinterData* first = GetPrinterData(portrait, 0, error);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(error.IsEmpty());
    const CPrinterConfig copy(portrait);
    EXPECT_EQ(first, GetPrinterData(copy, 0, error));
    CPrinterData* whole = GetPrinterData(portrait, PRINTER_DATA_NO_MARGINS, error);
    ASSERT_NE(nullptr, whole);
    EXPECT_NE(first, whole);
    EXPECT_EQ(whole->m_rectPage, whole->m_rectContent);
    CPrinterData* turned = GetPrinterData(landscape, 0, error);
    ASSERT_NE(nullptr, turned);
    EXPECT_NE(first, turned);
    EXPECT_EQ(before + 3, GetCachedPrinterDataCount());
    // the system default printer is there too
    const CPrinterConfig defaults;
    CPrinterData* standard = GetPrinterData(defaults, 0, error);
    ASSERT_NE(nullptr, standard) << error;

    // entries in use stay; unused ones go
    ReleasePrinterData(first);
    ReleasePrinterData(whole);
    ReleasePrinterData(nullptr);
    FreeUnusedPrinterData();
    EXPECT_EQ(before + 3, GetCachedPrinterDataCount());
    EXPECT_EQ(first, GetPrinterData(portrait, 0, error));
    ReleasePrinterData(first);
    ReleasePrinterData(first);
    ReleasePrinterData(turned);
    ReleasePrinterData(standard);
    FreeUnusedPrinterData();
    EXPECT_EQ(0, GetCachedPrinterDataCount());
}

// The printer data of the PDF printer's default configuration.
class FilePrinter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_STREQ("", m_source.SetUpPrinter(PdfPrinterConfig(), 0)); }
    CPrinterData m_source;
};

TEST_F(FilePrinter, SizesFromThePresets)
{
    const double paperWidth = m_source.m_rectPhysicalPage.Width() / static_cast<double>(m_source.m_nResolutionX);
    const double paperHeight = m_source.m_rectPhysicalPage.Height() / static_cast<double>(m_source.m_nResolutionY);
    struct Case {
        int preset;
        int margin;
        BOOL edge;
        int limitWidth, limitHeight; // 0: a fixed resolution
        int resolution;
    } cases[] = {
        {0, 0, FALSE, 640, 480, 0},  {1, 4, TRUE, 800, 600, 0},    {2, 10, TRUE, 1024, 768, 0},
        {3, 0, TRUE, 1280, 1024, 0}, {4, 7, FALSE, 1600, 1200, 0}, {5, 0, FALSE, 0, 0, 75},
        {6, 3, TRUE, 0, 0, 150},     {9, 0, FALSE, 0, 0, 1200},    {-1, 0, FALSE, 0, 0, 75},
        {42, 0, FALSE, 0, 0, 75},
    };
    for (const Case& c : cases) {
        CPrinterData file;
        ASSERT_STREQ("", file.SetUpFilePrinter(m_source, "/tmp/page.png", FILEKIND_PNG, c.preset, c.margin, c.edge,
                                               RGB(255, 255, 255)))
            << c.preset;
        const int edge = c.edge ? 1 : 0;
        const CRect& page = file.m_rectPage;
        EXPECT_EQ(edge, page.left);
        EXPECT_EQ(edge, page.top);
        const int bitmapWidth = page.Width() + 3 * edge, bitmapHeight = page.Height() + 3 * edge;
        if (c.limitWidth > 0) {
            EXPECT_LE(bitmapWidth, c.limitWidth) << c.preset;
            EXPECT_LE(bitmapHeight, c.limitHeight) << c.preset;
            // one axis fills its limit to within a pixel of rounding
            EXPECT_TRUE(c.limitWidth - bitmapWidth <= 2 || c.limitHeight - bitmapHeight <= 2) << c.preset;
        } else {
            EXPECT_EQ(c.resolution, file.m_nResolutionX);
            EXPECT_EQ(static_cast<int>(std::floor(c.resolution * paperWidth + 0.5)), page.Width() - 2 * c.margin);
            EXPECT_EQ(static_cast<int>(std::floor(c.resolution * paperHeight + 0.5)), page.Height() - 2 * c.margin);
        }
        CRect content = page;
        content.DeflateRect(c.margin, c.margin);
        EXPECT_EQ(content, file.m_rectContent);
        EXPECT_EQ(file.m_nResolutionX, file.GetDC()->m_nPixelsPerInchX);
        EXPECT_TRUE(file.m_bFilePrinter);
        EXPECT_STREQ("/tmp/page.png", file.m_strPort);
        EXPECT_STREQ(m_source.m_strPaperSize, file.m_strPaperSize);
        EXPECT_EQ(24, file.m_nColourBits);
    }
    CPrinterData file;
    EXPECT_STREQ("PNG printer",
                 (file.SetUpFilePrinter(m_source, "a.png", FILEKIND_PNG, 0, 0, 0, 0), file.m_strDeviceName));
    EXPECT_STREQ("margins too large", file.SetUpFilePrinter(m_source, "a.png", FILEKIND_PNG, 0, 300, FALSE, 0));
    EXPECT_EQ(nullptr, file.GetDC());
    EXPECT_STREQ("unsupported bitmap file extension",
                 file.SetUpFilePrinter(m_source, "a.gif", FILEKIND_OWN_PICTURE, 0, 0, FALSE, 0));
    EXPECT_STREQ("", file.SetUpFilePrinter(m_source, "a.jpg", FILEKIND_JPEG, 0, 0, FALSE, 0));
    EXPECT_STREQ("JPEG printer", file.m_strDeviceName);
    EXPECT_STREQ("", file.SetUpFilePrinter(m_source, "a.bmp", FILEKIND_BMP, 0, 0, FALSE, 0));
    EXPECT_STREQ("BMP printer", file.m_strDeviceName);
    CPrinterData noSource;
    EXPECT_STREQ("cannot determine printer DPI", file.SetUpFilePrinter(noSource, "a.bmp", FILEKIND_BMP, 0, 0, 0, 0));
}

TEST_F(FilePrinter, PageFileNames)
{
    CPrinterData file;
    ASSERT_STREQ("", file.SetUpFilePrinter(m_source, "/data/My pages.v2.png", FILEKIND_PNG, 0, 0, FALSE, 0));
    EXPECT_STREQ("/data/My pages.v2.png", file.GetPageFileName(0));
    EXPECT_STREQ("/data/My pages.v2_12.png", file.GetPageFileName(12));
    file.SetFileNameSuffix("_3");
    EXPECT_STREQ("/data/My pages.v2_3_1.png", file.GetPageFileName(1));
    ASSERT_STREQ("", file.SetUpFilePrinter(m_source, "pages", FILEKIND_PNG, 0, 0, FALSE, 0));
    EXPECT_STREQ("pages_2", file.GetPageFileName(2));
}

// Draws `pages` pages, each with a black square in its content area.
bool PrintPages(CPrinterData& file, int pages)
{
    if (!file.StartDoc("pages"))
        return false;
    bool ok = true;
    for (int page = 0; page < pages; page++) {
        if (!file.StartPage())
            return false;
        const CRect& content = file.m_rectContent;
        CRect square(content.left, content.top, content.left + 20, content.top + 20);
        file.GetDC()->FillSolidRect(&square, RGB(0, 0, 0));
        ok = file.EndPage() && ok;
    }
    return file.EndDoc() && ok;
}

COLORREF PixelOf(const std::string& path, int x, int y, SIZE* size)
{
    HBITMAP bitmap = LoadPictureFile(path.c_str());
    if (bitmap == nullptr)
        return CLR_INVALID;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* picture = CBitmap::FromHandle(bitmap);
    BITMAP info = {};
    picture->GetBitmap(&info);
    size->cx = info.bmWidth;
    size->cy = info.bmHeight;
    CBitmap* old = dc.SelectObject(picture);
    COLORREF colour = dc.GetPixel(x, y);
    dc.SelectObject(old);
    DeleteObject(bitmap);
    return colour;
}

TEST_F(FilePrinter, WritesOnePictureFilePerPage)
{
    ScratchFolder folder("pages");
    struct Case {
        int kind;
        const char* name;
        PictureFormat format;
    } cases[] = {
        {FILEKIND_PNG, "page.png", PictureFormat::Png},
        {FILEKIND_BMP, "page.bmp", PictureFormat::Bmp},
        {FILEKIND_JPEG, "page.jpg", PictureFormat::Jpeg},
    };
    for (const Case& c : cases) {
        const std::string path = folder.File(c.name);
        CPrinterData file;
        ASSERT_STREQ("", file.SetUpFilePrinter(m_source, path.c_str(), c.kind, 1, 4, TRUE, RGB(255, 255, 255)));
        // one page keeps the chosen name
        ASSERT_TRUE(PrintPages(file, 1)) << c.name;
        ASSERT_TRUE(fs::exists(path)) << c.name;
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(c.format, DetectPictureFormat(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        SIZE size = {};
        const CRect& content = file.m_rectContent;
        const COLORREF inside = PixelOf(path, content.left + 10, content.top + 10, &size);
        EXPECT_EQ(file.m_rectPage.Width() + 3, size.cx);
        EXPECT_EQ(file.m_rectPage.Height() + 3, size.cy);
        EXPECT_LE(size.cx, 800);
        EXPECT_LE(size.cy, 600);
        const COLORREF edge = PixelOf(path, 0, 5, &size);
        const COLORREF paper = PixelOf(path, content.left + 40, content.top + 40, &size);
        const COLORREF shadow = PixelOf(path, size.cx - 1, size.cy / 2, &size);
        if (c.format == PictureFormat::Jpeg) {
            EXPECT_LT(GetRValue(inside), 60);
            EXPECT_GT(GetRValue(paper), 200);
        } else {
            EXPECT_EQ(RGB(0, 0, 0), inside) << c.name;
            EXPECT_EQ(RGB(0, 0, 0), edge) << c.name;
            EXPECT_EQ(RGB(255, 255, 255), paper) << c.name;
            EXPECT_EQ(RGB(0x7F, 0x7F, 0x7F), shadow) << c.name;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"page.bmp", "page.jpg", "page.png"}), folder.Names());
    // kept to be looked at
    fs::copy_file(folder.File("page.png"), ArtefactPath("file_printer_page.png"), fs::copy_options::overwrite_existing);
}

TEST_F(FilePrinter, SeveralPagesAreNumbered)
{
    ScratchFolder folder("series");
    CPrinterData file;
    ASSERT_STREQ(
        "", file.SetUpFilePrinter(m_source, folder.File("sheet.png").c_str(), FILEKIND_PNG, 0, 0, FALSE, 0xFF000000));
    ASSERT_TRUE(PrintPages(file, 2));
    EXPECT_EQ((std::vector<std::string>{"sheet_1.png", "sheet_2.png"}), folder.Names());
    SIZE size = {};
    EXPECT_EQ(RGB(255, 255, 255), PixelOf(folder.File("sheet_2.png"), 30, 30, &size));
    // the third record's pages
    file.SetFileNameSuffix("_3");
    ASSERT_TRUE(PrintPages(file, 3));
    EXPECT_EQ(
        (std::vector<std::string>{"sheet_1.png", "sheet_2.png", "sheet_3_1.png", "sheet_3_2.png", "sheet_3_3.png"}),
        folder.Names());
}

TEST_F(FilePrinter, APageThatCannotBeWrittenIsReported)
{
    ScratchFolder folder("unwritable");
    CPrinterData file;
    ASSERT_STREQ("", file.SetUpFilePrinter(m_source, folder.File("missing/page.bmp").c_str(), FILEKIND_BMP, 0, 0, FALSE,
                                           RGB(255, 255, 255)));
    EXPECT_FALSE(PrintPages(file, 1));
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
