// Printing to the "PDF file" printer, printer settings records and the
// printer list. The PDF output is read back with poppler's tools.
#include "platform/gui/dc.h"
#include "platform/gui/paper_sources.h"
#include "platform/gui/printers.h"
#include "platform/gui/sys_colors.h"

#include "platform/core/file_faults.h"
#include "platform/core/system_profile.h"
#include "platform/core/win_error.h"
#include "platform/gui/gdi_api.h"
#include "tests/platform/gui/picture_samples.h"
#include "tests/support/pdf_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

// Waits up to 30 seconds for the tool and returns only what it wrote to standard output. The exit
// code is not looked at: a tool that cannot be started gives an empty string, so the caller's
// check on the text is what fails.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Asks the PDF printer for its default record. The block is kDevModeFullSize bytes, more than a
// bare DEVMODE, because private bytes follow the public fields. Callers cast data() to DEVMODE*,
// so the vector has to outlive each use of that pointer.
std::vector<BYTE> DefaultSettings()
{
    std::vector<BYTE> block(kDevModeFullSize);
    char name[] = PDF_PRINTER_NAME;
    EXPECT_EQ(
        DocumentProperties(nullptr, nullptr, name, reinterpret_cast<DEVMODE*>(block.data()), nullptr, DM_OUT_BUFFER),
        IDOK);
    return block;
}

// Prints `pages` pages, each with one line of text, to a PDF file.
int PrintPages(const QString& path, int pages, const DEVMODE* settings, ABORTPROC abort = nullptr,
               const char* printer = PDF_PRINTER_NAME)
{
    CDC dc;
    // The negative codes tell the failed step apart: -100 for the device context, -101 for
    // StartDoc, -102 for StartPage. A failed EndPage hands on its own result and a finished job
    // returns that of EndDoc, so callers need only ask whether the value is above zero.
    if (!dc.CreateDC(nullptr, printer, nullptr, settings))
        return -100;
    if (abort)
        dc.SetAbortProc(abort);
    // DOCINFO holds a bare pointer to the path, so the string it points into is a named local that
    // lives until the job is over.
    std::string out = path.toStdString();
    DOCINFO di{sizeof(DOCINFO), "Pedigree test", out.c_str(), nullptr, 0};
    if (dc.StartDoc(&di) <= 0)
        return -101;
    LOGFONT lf{};
    // A negative height asks for the character height rather than the cell height. For 12 points
    // at the PDF printer's 600 dpi this is 12 * 600 / 72 = 100, so lfHeight becomes -100.
    lf.lfHeight = -MulDiv(12, dc.GetDeviceCaps(LOGPIXELSY), 72);
    std::strcpy(lf.lfFaceName, "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    for (int i = 1; i <= pages; ++i) {
        if (dc.StartPage() <= 0)
            return -102;
        // The font is selected anew on each page and the old one put back before EndPage. As font
        // is declared after dc it is destroyed first, and by then it must no longer be selected.
        CFont* old = dc.SelectObject(&font);
        CString line;
        line.Format("Pedigree of Champion page %d", i);
        dc.TextOut(300, 300, line);
        dc.SelectObject(old);
        // Returning early leaves the document open. It ends with dc at the return, which abandons
        // the job; ADocumentLeftOpenIsAbandonedWithItsDeviceContext checks that behaviour on its
        // own.
        int r = dc.EndPage();
        if (r <= 0)
            return r;
    }
    return dc.EndDoc();
}

} // namespace

TEST(PrintPdf, ThePdfPrinterIsAlwaysListed)
{
    DWORD needed = 0, count = 0;
    // The usual two calls: without a buffer the call fails but reports the size in needed, and the
    // second call fills a buffer of that size. The size is in bytes, not records; count gives the
    // number of records.
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
    ASSERT_GT(needed, 0u);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), needed, &needed, &count));
    ASSERT_GE(count, 1u);
    auto* info = reinterpret_cast<PRINTER_INFO_2*>(buf.data());
    bool found = false;
    for (DWORD i = 0; i < count; ++i)
        if (std::strcmp(info[i].pPrinterName, PDF_PRINTER_NAME) == 0) {
            found = true;
            EXPECT_STREQ(info[i].pPortName, "FILE:");
        }
    EXPECT_TRUE(found);
    // the default printer reaches the system profile
    char device[256] = {};
    GetProfileString("windows", "device", "", device, sizeof device);
    EXPECT_GT(std::strlen(device), 0u);
    // Windows keeps this entry as name, driver and port separated by commas, so a comma shows that
    // more than a bare printer name was written.
    EXPECT_NE(std::strchr(device, ','), nullptr);
}

TEST(PrintPdf, PageGeometryFollowsTheSettings)
{
    std::vector<BYTE> block = DefaultSettings();
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, dm));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    // 210 / 25.4 * 600 is 4960.6 and 297 / 25.4 * 600 is 7015.7, both rounded to the nearest
    // pixel. The landscape check further down expects the same two numbers exchanged.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4961);  // 210 mm at 600 dpi
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 7016); // 297 mm
    // Equal to the physical width: this printer has no unprintable margin at the left or right.
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    // the program switches orientation in the record itself
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    // dmFields says which members of the record count, so the orientation needs its bit as well as
    // its value. The bit is or-ed in to keep those of the other members, the paper size among
    // them.
    dm->dmFields |= DM_ORIENTATION;
    CDC land;
    ASSERT_TRUE(land.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, dm));
    EXPECT_EQ(land.GetDeviceCaps(PHYSICALWIDTH), 7016);
    EXPECT_EQ(land.GetDeviceCaps(PHYSICALHEIGHT), 4961);
}

TEST(PrintPdf, APrintedPageHoldsItsTextOnTheChosenPaper)
{
    QTemporaryDir dir;
    QString path = dir.filePath("one.pdf");
    std::vector<BYTE> block = DefaultSettings();
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    // Letter paper through the settings dialog's hook
    AfxSetPrinterPropertiesHook([](DEVMODE* d) -> LONG {
        // A complete Letter record is built first and its dmFields then cut down to the paper
        // size, so that the merge carries over the paper and leaves the caller's other settings
        // alone.
        std::vector<BYTE> letter(kDevModeFullSize);
        InitDevMode(reinterpret_cast<DEVMODE*>(letter.data()), PDF_PRINTER_NAME, DMPAPER_LETTER);
        reinterpret_cast<DEVMODE*>(letter.data())->dmFields = DM_PAPERSIZE;
        MergeDevMode(d, reinterpret_cast<DEVMODE*>(letter.data()));
        return IDOK;
    });
    char name[] = PDF_PRINTER_NAME;
    // The same record goes in and comes out, so the choice made in the hook lands in dm.
    // DM_IN_PROMPT is what asks for the dialog, whose place the hook takes.
    ASSERT_EQ(DocumentProperties(nullptr, nullptr, name, dm, dm, DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER), IDOK);
    // The hook is set for the whole process, so it is taken off again before anything else asks
    // for printer properties.
    AfxSetPrinterPropertiesHook(nullptr);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    ASSERT_GT(PrintPages(path, 1, dm), 0);
    ASSERT_TRUE(QFile::exists(path));
    QString text = RunTool("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains("Pedigree of Champion page 1")) << text.toStdString();
    QString info = RunTool("pdfinfo", {path});
    // Letter is 8.5 x 11 inches, which at 72 points an inch is 612 x 792.
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
    // The line end in the pattern matters: without it a count of 10 or 12 pages would match as
    // well.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
}

// A picture of sharp edges on the PDF printer (a pattern of four colours): kept as JPEG
// as a photograph is, or, once the device context is asked for exact pictures, pixel
// for pixel, also drawn from a memory bitmap, and again after a SaveDC and RestoreDC
// around a change.
TEST(PrintPdf, PicturesAreKeptExactlyWhenTheDeviceContextAsksForIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pictures.pdf");
    const int width = 40, height = 20;
    HBITMAP pattern = MakePattern(width, height);
    DIBSECTION section{};
    // Asking for a whole DIBSECTION also yields the header and the address of the pixels. Those
    // pixels belong to the bitmap, so pattern may be deleted only after the last draw.
    ASSERT_EQ(GetObject(pattern, sizeof section, &section), static_cast<int>(sizeof section));
    BITMAPINFO info{};
    info.bmiHeader = section.dsBmih;
    const BYTE* bits = static_cast<const BYTE*>(section.dsBm.bmBits);

    std::vector<BYTE> block = DefaultSettings();
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, reinterpret_cast<DEVMODE*>(block.data())));
    const std::string out = path.toStdString();
    DOCINFO di{sizeof(DOCINFO), "Pictures", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // Draws the 40 x 20 pattern ten times enlarged, at 400 x 200. StretchDIBits returns the number
    // of source lines it used, hence the 20 expected. The four pictures start 300 apart, so none
    // covers another.
    auto draw = [&](int y) {
        EXPECT_EQ(
            StretchDIBits(dc.GetSafeHdc(), 300, y, 400, 200, 0, 0, width, height, bits, &info, DIB_RGB_COLORS, SRCCOPY),
            height);
    };
    draw(300);
    // The call returns the setting it replaces: FALSE here, as a new device context starts with
    // exact pictures off, and TRUE further down, where they are switched off between SaveDC and
    // RestoreDC.
    EXPECT_FALSE(AfxSetExactPictures(dc.GetSafeHdc(), TRUE));
    draw(600);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    HGDIOBJ oldBitmap = memory.SelectObject(static_cast<HGDIOBJ>(pattern));
    EXPECT_TRUE(dc.StretchBlt(300, 900, 400, 200, &memory, 0, 0, width, height, SRCCOPY));
    memory.SelectObject(oldBitmap);
    const int saved = dc.SaveDC();
    EXPECT_TRUE(AfxSetExactPictures(dc.GetSafeHdc(), FALSE));
    // The setting belongs to the saved state, so restoring turns exact pictures on again. If it
    // did not, the fourth picture would be kept as JPEG and the loop over the images would fail at
    // index 3.
    dc.RestoreDC(saved);
    draw(1200);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    // The images are expected in drawing order: index 0 was drawn before the switch, 1 after it, 2
    // came from the memory bitmap and 3 followed RestoreDC.
    const std::vector<CPdfImage> images = ReadPdfImages(out);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].encoding, "jpeg") << "a picture as a photograph";
    for (size_t i = 1; i < images.size(); ++i) {
        EXPECT_EQ(images[i].encoding, "image") << i;
        EXPECT_EQ(images[i].width, width);
    }
    // An exact one, pixel for pixel: quarters of red, green, blue and white.
    RunTool("pdfimages", {"-png", "-f", "1", "-l", "1", path, dir.filePath("i")});
    // pdfimages numbers its files from 000, so 001 is the second picture, the first exact one. The
    // conversion to RGB32 gives each pixel full alpha, as qRgb does, so the two can be compared as
    // whole values.
    const QImage kept = QImage(dir.filePath("i-001.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(kept.size(), QSize(width, height));
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb expected = y < height / 2 ? (x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                                 : (x < width / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
            // Mismatches are counted rather than reported one by one, so a wrong picture gives a
            // single failure with a number out of 800.
            differing += kept.pixel(x, y) != expected;
        }
    EXPECT_EQ(differing, 0);
    DeleteObject(pattern);
    EXPECT_FALSE(AfxSetExactPictures(nullptr, TRUE)) << "no device context";
}

TEST(PrintPdf, TwoPagesMakeTwoPages)
{
    QTemporaryDir dir;
    QString path = dir.filePath("two.pdf");
    std::vector<BYTE> block = DefaultSettings();
    ASSERT_GT(PrintPages(path, 2, reinterpret_cast<DEVMODE*>(block.data())), 0);
    QString info = RunTool("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    // A4 is 595.28 x 841.89 points. The pattern accepts a height of 841 or 842, with or without
    // decimals, so that rounding does not decide the result.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
        << info.toStdString();
    QString text = RunTool("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains("page 2"));
}

namespace {
int g_abortCalls = 0;
// Lets the first call pass (1 < 2) and cancels at the second (2 < 2 is false). The counter is
// global because an ABORTPROC carries no user data, so a test must set it to 0 before its job.
BOOL CancelOnSecondPage(HDC, int) { return ++g_abortCalls < 2; }
} // namespace

TEST(PrintPdf, CancellingInTheAbortProcedureLeavesNoFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath("cancelled.pdf");
    std::vector<BYTE> block = DefaultSettings();
    g_abortCalls = 0;
    EXPECT_LE(PrintPages(path, 3, reinterpret_cast<DEVMODE*>(block.data()), &CancelOnSecondPage), 0);
    // Exactly two calls for a job of three pages: the job stops at the refusal, and the third page
    // is not begun.
    EXPECT_EQ(g_abortCalls, 2);
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are listed too, so that a leftover work file with a leading dot would show.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(PrintPdf, AnExistingFileSurvivesAnAbortedJob)
{
    QTemporaryDir dir;
    QString path = dir.filePath("keep.pdf");
    {
        // The inner scope closes the file, so its three bytes are on disk before the job starts.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    std::string out = path.toStdString();
    DOCINFO di{sizeof(DOCINFO), "x", out.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&di), 0);
    dc.StartPage();
    dc.TextOut(10, 10, CString("new"));
    dc.EndPage();
    dc.AbortDoc();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

// Whichever file step of the job fails (opening, writing, flushing, the
// rename), as a full disk would make it, the job fails and the file of that
// name is kept as it was, with nothing left beside it.
TEST(PrintPdf, AFailedFileStepKeepsTheExistingFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath("keep.pdf");
    auto putOld = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    };
    std::vector<BYTE> block = DefaultSettings();
    // With 0 no call fails, and the count read after the job is the number of file calls a good
    // job makes. This run also fixes what calls - 1 and calls mean in the loop.
    AfxFailNthFileCall(0);
    ASSERT_GT(PrintPages(path, 2, reinterpret_cast<DEVMODE*>(block.data())), 0);
    const int calls = AfxFileCallCount();
    // At least four calls keep the numbers 1, 2, calls - 1 and calls in range and different from
    // one another.
    ASSERT_GE(calls, 4);
    for (int call : {1, 2, calls - 1, calls}) {
        SCOPED_TRACE(testing::Message() << "call " << call << " of " << calls);
        // The good run above left a PDF under this name, so the old content is written back before
        // each failure is armed.
        putOld();
        AfxFailNthFileCall(call);
        EXPECT_LE(PrintPages(path, 2, reinterpret_cast<DEVMODE*>(block.data())), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    AfxFailNthFileCall(0);
}

// A system printer told to print into a file (the document names one) writes it as the
// "PDF file" printer does: until the job ends well the file of that name stays as it was,
// whether the job is aborted or a file step fails as a full disk would make it; a link
// leads to the file it names and stays a link; nothing is left beside them; and the
// finished file holds the pages on the printer's paper.
TEST(PrintPdf, ASystemPrinterPrintingIntoAFileKeepsTheFileThereUntilTheJobEnds)
{
    const char* const officeLaser = "Office Laser";
    TestPrinter laser;
    laser.name = officeLaser;
    laser.systemPrinter = true;
    // Replaces the printer list for the whole process; the empty list at the end of the test takes
    // the replacement away.
    AfxSetTestPrinters({laser});
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("synced"));
    const QString target = dir.filePath("synced/litter.pdf");
    const QString link = dir.filePath("litter.pdf");
    // The link's text is relative and is resolved from the folder the link lies in, not from the
    // working directory.
    ASSERT_TRUE(QFile::link("synced/litter.pdf", link));
    auto putOld = [&] {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("old");
    };
    // The "(none)" marker keeps a missing file apart from an empty one in the failure message.
    auto targetBytes = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    // Looks in both folders, the link's and the target's, because a work file could be left in
    // either. The exact lists also show that the link and its target are both still there.
    auto expectOldKept = [&] {
        EXPECT_EQ(targetBytes(), QByteArray("old"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QDir(dir.filePath("synced")).entryList(QDir::Files | QDir::Hidden), QStringList{"litter.pdf"});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"litter.pdf", "synced"}));
    };
    const std::string out = link.toStdString();

    {
        SCOPED_TRACE("aborted after a page");
        putOld();
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, officeLaser, nullptr, nullptr));
        DOCINFO di{sizeof(DOCINFO), "Litter", out.c_str(), nullptr, 0};
        ASSERT_GT(dc.StartDoc(&di), 0);
        dc.StartPage();
        dc.TextOut(300, 300, CString("Litter of Champion"));
        dc.EndPage();
        dc.AbortDoc();
        expectOldKept();
    }

    putOld();
    AfxFailNthFileCall(0);
    // No settings record is passed, so the paper is the printer's own; the page size checked below
    // is A4.
    ASSERT_GT(PrintPages(link, 2, nullptr, nullptr, officeLaser), 0);
    const int calls = AfxFileCallCount();
    EXPECT_TRUE(targetBytes().startsWith("%PDF"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QString info = RunTool("pdfinfo", {target});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
        << info.toStdString();
    EXPECT_TRUE(RunTool("pdftotext", {target, "-"}).contains("Pedigree of Champion page 2"));
    ASSERT_GE(calls, 4) << "the job's file steps go through the file layer";
    // Each file call is made to fail in turn, not just those at the start and end, so a step added
    // to the job is covered without a change here.
    for (int call = 1; call <= calls; ++call) {
        SCOPED_TRACE(testing::Message() << "file call " << call << " of " << calls << " fails");
        putOld();
        AfxFailNthFileCall(call);
        EXPECT_LE(PrintPages(link, 2, nullptr, nullptr, officeLaser), 0);
        // Switched off before the files are examined, so the armed failure cannot reach past the
        // job it was meant for.
        AfxFailNthFileCall(0);
        expectOldKept();
    }
    AfxSetTestPrinters({});
}

// A PDF printed to a file reached through a symbolic link (in a synchronised folder, say)
// goes into the file the link leads to; the link stays a link.
TEST(PrintPdf, PrintingThroughALinkWritesTheFileItLeadsTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("synced"));
    const QString target = dir.filePath("synced/pedigree.pdf");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const std::string nativeTarget = target.toStdString();
    // The mode is set apart from the usual 0644, so a file created afresh with default permissions
    // would be noticed by the comparison below.
    ASSERT_EQ(::chmod(nativeTarget.c_str(), 0640), 0);
    const QString link = dir.filePath("pedigree.pdf");
    ASSERT_TRUE(QFile::link("synced/pedigree.pdf", link));
    std::vector<BYTE> block = DefaultSettings();
    EXPECT_GT(PrintPages(link, 1, reinterpret_cast<DEVMODE*>(block.data())), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    struct stat st {};
    ASSERT_EQ(::stat(nativeTarget.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.filePath("synced")).entryList(QDir::Files | QDir::Hidden), QStringList{"pedigree.pdf"});
}

TEST(PrintPdf, SettingsRecordsAreValidatedWhenReadBack)
{
    std::vector<BYTE> block = DefaultSettings();
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    char name[] = PDF_PRINTER_NAME;
    EXPECT_EQ(DocumentProperties(nullptr, nullptr, name, nullptr, nullptr, 0), kDevModeFullSize);
    EXPECT_TRUE(IsValidDevMode(dm, block.size()));
    struct Case {
        const char* what;
        // Each row spoils one thing in a fresh copy of a good record, so a failure points to one
        // check. The "our block changed" row alters a byte behind the public fields: the xor
        // changes it whatever it held, and only a check over the private bytes can notice.
        void (*damage)(DEVMODE*);
    } cases[] = {
        {"short record", [](DEVMODE* d) { d->dmDriverExtra = 4; }},
        {"wrong size", [](DEVMODE* d) { d->dmSize = 100; }},
        {"our block changed", [](DEVMODE* d) { reinterpret_cast<BYTE*>(d)[sizeof(DEVMODE) + 10] ^= 0x55; }},
        {"bad orientation", [](DEVMODE* d) { d->dmOrientation = 7; }},
        {"unknown paper", [](DEVMODE* d) { d->dmPaperSize = 999; }},
        {"no copies", [](DEVMODE* d) { d->dmCopies = 0; }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bad = block;
        auto* b = reinterpret_cast<DEVMODE*>(bad.data());
        c.damage(b);
        EXPECT_FALSE(IsValidDevMode(b, bad.size())) << c.what;
        std::vector<BYTE> out(kDevModeFullSize);
        EXPECT_LT(DocumentProperties(nullptr, nullptr, name, reinterpret_cast<DEVMODE*>(out.data()), b,
                                     DM_IN_BUFFER | DM_OUT_BUFFER),
                  0)
            << c.what;
        // a printer DC made with a damaged record uses the printer's defaults
        CDC dc;
        EXPECT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, b)) << c.what;
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4961) << c.what;
    }
    // The record itself is sound here; it is refused because the length given is shorter than the
    // record.
    EXPECT_FALSE(IsValidDevMode(dm, 20));
}

TEST(PrintPdf, CapabilitiesNameThePapers)
{
    int n = DeviceCapabilities(PDF_PRINTER_NAME, "FILE:", DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(n, 1);
    std::vector<WORD> codes(n);
    // Each paper name has a fixed field of 64 characters, so name i starts at 64 * i, the third at
    // 128. Codes and names share their order, which is what lets the loop below pair them by
    // index.
    std::vector<char> names(64 * n);
    ASSERT_EQ(DeviceCapabilities(PDF_PRINTER_NAME, "FILE:", DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()), nullptr),
              n);
    ASSERT_EQ(DeviceCapabilities(PDF_PRINTER_NAME, "FILE:", DC_PAPERNAMES, names.data(), nullptr), n);
    bool a4 = false;
    for (int i = 0; i < n; ++i)
        if (codes[i] == DMPAPER_A4)
            a4 = std::strcmp(&names[64 * i], "A4") == 0;
    EXPECT_TRUE(a4);
    EXPECT_EQ(DeviceCapabilities(PDF_PRINTER_NAME, "FILE:", DC_BINS, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilities("No such printer", "x", DC_PAPERS, nullptr, nullptr), -1);
    HANDLE h = nullptr;
    char none[] = "No such printer";
    EXPECT_FALSE(OpenPrinter(none, &h, nullptr));
    char pdf[] = PDF_PRINTER_NAME;
    ASSERT_TRUE(OpenPrinter(pdf, &h, nullptr));
    EXPECT_TRUE(ClosePrinter(h));
}

// Every call that opens a printer by a name no printer has fails with the error Windows
// gives it, whose text says so: not a file name's error.
TEST(PrintPdf, APrinterThatDoesNotExistIsReportedAsAnUnknownPrinter)
{
    char none[] = "No such printer";
    struct Case {
        const char* what;
        // Returns true when the call failed in its own way: a null handle, a negative number, -1
        // or FALSE. The loop can then treat all of them alike.
        std::function<bool()> fails;
    };
    const Case cases[] = {
        {"OpenPrinter",
         [&] {
             HANDLE h = nullptr;
             return !OpenPrinter(none, &h, nullptr) && h == nullptr;
         }},
        {"CreateDC", [&] { return CreateDC(nullptr, none, nullptr, nullptr) == nullptr; }},
        {"CreateIC", [&] { return CreateIC(nullptr, none, nullptr, nullptr) == nullptr; }},
        {"DocumentProperties", [&] { return DocumentProperties(nullptr, nullptr, none, nullptr, nullptr, 0) < 0; }},
        {"DeviceCapabilities", [&] { return DeviceCapabilities(none, "x", DC_PAPERS, nullptr, nullptr) == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared first, so that the error left by the previous row cannot make this one pass.
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(DWORD(ERROR_INVALID_PRINTER_NAME), GetLastError());
    }
    char text[256] = {};
    ASSERT_GT(
        FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_INVALID_PRINTER_NAME, 0, text, sizeof text, nullptr),
        0u);
    EXPECT_STREQ("The printer name is invalid.\r\n", text);
}

namespace {
QString g_chosenPath;
// The provider is a plain function and takes the path from the global. An empty path stands for a
// declined question, as the second half of the test uses it.
CString ChosenPath(LPCTSTR) { return CString(g_chosenPath.toStdString().c_str()); }
} // namespace

TEST(PrintPdf, ADocumentWithoutAnOutputFileAsksForOne)
{
    QTemporaryDir dir;
    g_chosenPath = dir.filePath("chosen.pdf");
    AfxSetPdfOutputPathProvider(&ChosenPath);
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
        ASSERT_GT(dc.StartDoc("Chosen"), 0);
        dc.StartPage();
        dc.TextOut(100, 100, CString("asked"));
        dc.EndPage();
        EXPECT_GT(dc.EndDoc(), 0);
    }
    EXPECT_TRUE(QFile::exists(g_chosenPath));
    // declining the question ends the document before it starts
    g_chosenPath.clear();
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
        EXPECT_LE(dc.StartDoc("Declined"), 0);
        EXPECT_LE(dc.StartPage(), 0);
    }
    AfxSetPdfOutputPathProvider(nullptr);
}

TEST(DrawSystem, ColoursAndMetrics)
{
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
    // System colour brushes are shared: asking twice gives the same handle, and deleting one is
    // refused because others may hold it.
    EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
    LOGBRUSH lb{};
    GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_SLOWMACHINE), 0);
    // FillRect takes a system colour index plus one as its brush
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    bmp.CreateCompatibleBitmap(&screen, 4, 4);
    CBitmap* old = dc.SelectObject(&bmp);
    RECT r{0, 0, 4, 4};
    // The plus one keeps colour index 0 from looking like a null brush. COLOR_HIGHLIGHT is 13, so
    // the handle passed here is the number 14.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)));
    EXPECT_EQ(dc.GetPixel(1, 1), GetSysColor(COLOR_HIGHLIGHT));
    // bmp is destroyed before dc, so it must be out of the device context by then.
    dc.SelectObject(old);
}

TEST(PrintPdf, ADocumentLeftOpenIsAbandonedWithItsDeviceContext)
{
    QTemporaryDir dir;
    QString path = dir.filePath("abandoned.pdf");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
        std::string out = path.toStdString();
        DOCINFO di{sizeof(DOCINFO), "x", out.c_str(), nullptr, 0};
        ASSERT_GT(dc.StartDoc(&di), 0);
        dc.StartPage();
        dc.TextOut(10, 10, CString("never finished"));
        // no EndPage, no EndDoc: the wrapper goes out of scope
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // document calls in the wrong order fail
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    // Without StartDoc there is no document for a page to belong to, so each of these calls
    // reports failure by a result of zero or less.
    EXPECT_LE(dc.StartPage(), 0);
    EXPECT_LE(dc.EndPage(), 0);
    EXPECT_LE(dc.EndDoc(), 0);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    EXPECT_LE(mem.StartDoc("not a printer"), 0);
}
