// Printing a form for one record or a range of records on the "PDF file" printer, with
// copies collated; saving it as picture files, one per page and record, at the size
// presets; and the warnings when the form, its printer or a picture file fails - never
// a job reported as done when its files were not all written.
#include "forms/doc_form_print_dlg.h"
#include "forms/doc_form_save_dlg.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "document/collection_kinds.h"
#include "document/reg_config_object_map_mgr.h"
#include "document/reg_doc_settings.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"
#include "ui/recently_used_items.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string g_strJobPdf;
CString JobPdfPath(LPCTSTR) { return CString(g_strJobPdf.c_str()); }

// The text of each page of a PDF, in order.
std::vector<std::string> PdfPages(const std::string& path)
{
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(path), "-"});
    tool.waitForFinished(60000);
    const std::string text = tool.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t at = text.find('\f'); at != std::string::npos; at = text.find('\f', start)) {
        pages.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pages;
}

// The names of the files of a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Everything the message boxes and dialogs answered so far said, in one text.
std::string AnsweredTexts()
{
    std::string all;
    const CStringArray& texts = AfxGetAnsweredModalTexts();
    for (int i = 0; i < texts.GetSize(); ++i)
        all += std::string(texts[i]) + "\n";
    return all;
}

class DocFormPrinting : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        g_strJobPdf = m_folder.filePath("job.pdf").toStdString();
        AfxSetPdfOutputPathProvider(&JobPdfPath);
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
        AfxSetUnansweredModalResult(TRUE, IDOK); // the warnings
        m_pDoc = NewDatabase();
        for (const char* name : {"Ashgrove Willow", "Brackenfold Rowan", "Cardale Hazel"})
            m_records.push_back(AddAnimal(*m_pDoc, name, 0));
    }
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxClearModalAnswers();
        AfxSetPdfOutputPathProvider(nullptr);
        SetRememberedPrintDate(CDate());
    }
    // A form with the record's name an inch from the top, and a second page when asked.
    static CString FormText(bool twoPages, const char* printer = "Default-Portrait")
    {
        CDocForm form;
        form.m_data.m_strPrinterConfigName = printer;
        form.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "Pedigree of <Name>"));
        if (twoPages)
            form.AddBox(PlacedTextBox("Notes", 1, 14, 5, 1, "Notes for <Name>"));
        return form.SaveToString();
    }
    CRegIndex* Index() { return m_pDoc->GetAnimals().GetIndex(0); }
    std::string Name(DWORD nRecord) { return std::string(m_pDoc->GetAnimals().GetRecordName(nRecord)); }
    template <class Dialog>
    static INT_PTR RunAndPress(Dialog& dialog, std::function<void(Dialog&)> before = {})
    {
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            if (before)
                before(dialog);
            dialog.OnOK();
            return AFX_MODAL_KEEP_OPEN;
        });
        return dialog.DoModal();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CKnDoc> m_pDoc;
    std::vector<DWORD> m_records;
};

TEST_F(DocFormPrinting, EachChosenRecordPrintsOnItsOwnPagesAndCopiesAreCollated)
{
    const std::vector<DWORD> indexOrder = IndexRecords(*Index());
    ASSERT_EQ(3u, indexOrder.size());
    const struct {
        int scope;
        int copies;
        bool twoPages;
        std::vector<int> pageRecords; // positions in the index, -1 the displayed record
    } cases[] = {
        {FORM_PRINT_DISPLAYED_RECORD, 1, false, {-1}},
        {FORM_PRINT_DISPLAYED_RECORD, 2, false, {-1, -1}},
        {FORM_PRINT_DISPLAYED_RECORD, 1, true, {-1, -1}},
        {1, 1, false, {0, 1, 2}},
        {1, 2, false, {0, 1, 2, 0, 1, 2}},
        {1, 1, true, {0, 0, 1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scope " << c.scope << ", copies " << c.copies << ", two pages "
                                        << c.twoPages);
        fs::remove(g_strJobPdf);
        const DWORD nShown = m_records[1];
        CDocFormPrintDlg dialog(IDD_PRINT_FORM, m_pDoc.get(), "Certificate", FormText(c.twoPages), Index(), nShown,
                                c.scope);
        EXPECT_EQ(IDOK, RunAndPress<CDocFormPrintDlg>(dialog, [&](CDocFormPrintDlg& d) {
                      CString copies;
                      copies.Format("%d", c.copies);
                      d.SetDlgItemText(IDC_FORM_PRINT_COPIES, copies);
                  }));
        const auto pages = PdfPages(g_strJobPdf);
        ASSERT_EQ(c.pageRecords.size(), pages.size());
        for (size_t page = 0; page < pages.size(); ++page) {
            const int position = c.pageRecords[page];
            const std::string name = Name(position < 0 ? nShown : indexOrder[static_cast<size_t>(position)]);
            EXPECT_NE(std::string::npos, pages[page].find(name)) << "page " << page + 1 << ": " << pages[page];
        }
        EXPECT_EQ(std::string::npos, AnsweredTexts().find("Error")) << AnsweredTexts();
    }
}

TEST_F(DocFormPrinting, OnlyThePrintedFormsOfTheRegisterAreRemembered)
{
    CReg& animals = m_pDoc->GetAnimals();
    auto* pForms = dynamic_cast<CRegConfigObjectMapMgr*>(animals.GetCollection(REG_COLLECTION_FORMS));
    ASSERT_NE(nullptr, pForms);
    pForms->SetObject("Record Card", FormText(false), 43);
    CDocFormPrintDlg printed(IDD_PRINT_FORM, m_pDoc.get(), "Record Card", nullptr, Index(), m_records[0],
                             FORM_PRINT_DISPLAYED_RECORD);
    ASSERT_EQ(IDOK, RunAndPress<CDocFormPrintDlg>(printed));
    CDocFormSaveDlg saved(m_pDoc.get(), "Record Card", nullptr, Index(), m_records[0], FORM_PRINT_DISPLAYED_RECORD);
    const std::string png = m_folder.filePath("card.png").toStdString();
    ASSERT_EQ(IDOK, RunAndPress<CDocFormSaveDlg>(
                        saved, [&](CDocFormSaveDlg& d) { d.SetDlgItemText(IDC_FORM_SAVE_FILE_NAME, png.c_str()); }));
    EXPECT_TRUE(fs::exists(png));
    const CRecentlyUsedItems recent = m_pDoc->GetDocSettings().GetRecentItemsList(animals.GetRegisterPosition());
    ASSERT_EQ(1, recent.GetCount());
    EXPECT_STREQ("Record Card", recent.GetAt(0));
}

TEST_F(DocFormPrinting, PicturesComeOnePerPageAndRecordWithTheirNumbers)
{
    const struct {
        const char* file;
        int scope;
        bool twoPages;
        std::vector<std::string> files;
    } cases[] = {
        {"card.png", FORM_PRINT_DISPLAYED_RECORD, false, {"card.png"}},
        {"card.png", FORM_PRINT_DISPLAYED_RECORD, true, {"card_1.png", "card_2.png"}},
        {"card.bmp", 1, false, {"card_1.bmp", "card_2.bmp", "card_3.bmp"}},
        {"card.jpg",
         1,
         true,
         {"card_1_1.jpg", "card_1_2.jpg", "card_2_1.jpg", "card_2_2.jpg", "card_3_1.jpg", "card_3_2.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir folder;
        CDocFormSaveDlg dialog(m_pDoc.get(), "Card", FormText(c.twoPages), Index(), m_records[0], c.scope);
        dialog.m_strOutputPath = folder.filePath(c.file).toUtf8().constData();
        dialog.m_nSizePreset = 0;
        ASSERT_TRUE(dialog.SetUpPrinter());
        EXPECT_TRUE(dialog.RunPrint());
        EXPECT_EQ(c.files, FilesIn(folder.path().toStdString()));
        ASSERT_EQ(c.files.size(), dialog.m_aWrittenFiles.size());
        for (const auto& file : c.files) {
            const QImage picture(folder.filePath(QString::fromStdString(file)));
            EXPECT_FALSE(picture.isNull()) << file;
            picture.save(QString::fromStdString(PicturePath("doc-form-saved-" + file + ".png")));
        }
    }
}

// The pixels of a picture within a few steps of a colour.
int PixelsOfColour(const QImage& picture, COLORREF colour)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (ColourDistance(picture.pixel(x, y), wanted) <= 8)
                ++count;
    return count;
}

// A pedigree whose sire and dam share their sire, so that the grandsire stands twice in
// the chart. The highlighting the breeder chose on the screen, remembered for the
// register, is printed and saved as pictures: Repeat fills the grandsire's cells, None
// leaves every cell plain.
TEST_F(DocFormPrinting, TheRememberedHighlightingIsPrintedAndSavedAsPictures)
{
    const DWORD grandsire = AddAnimal(*m_pDoc, "Oakhurst Bramble", 1);
    const DWORD sire = AddAnimal(*m_pDoc, "Oakhurst Fern", 1, grandsire);
    const DWORD dam = AddAnimal(*m_pDoc, "Oakhurst Briar", 0, grandsire);
    const DWORD subject = AddAnimal(*m_pDoc, "Oakhurst Sorrel", 1, sire, dam);
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Portrait";
    form.AddBox(PlacedChart("Chart"));
    const CString text = form.SaveToString();
    COLORREF fill = 0, stripe = 0;
    ASSERT_TRUE(CRectAncBox::GetHighlightColours(0, fill, stripe)); // the first repeated ancestor's
    const int position = m_pDoc->GetAnimals().GetRegisterPosition();
    const struct {
        int mode;
        bool highlighted;
    } cases[] = {{RECT_ANC_HIGHLIGHT_REPEAT, true}, {RECT_ANC_HIGHLIGHT_NONE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_pDoc->GetDocSettings().SetDocViewOption(position, "AncHighlight", DWORD(c.mode));
        const std::string name = "doc-form-highlight-" + std::to_string(c.mode);

        fs::remove(g_strJobPdf);
        CDocFormPrintDlg print(IDD_PRINT_FORM, m_pDoc.get(), "Chart", text, Index(), subject,
                               FORM_PRINT_DISPLAYED_RECORD);
        ASSERT_EQ(IDOK, RunAndPress<CDocFormPrintDlg>(print));
        const std::string printed = PicturePath(name + "-printed");
        QProcess render;
        render.start("pdftoppm", {"-r", "50", "-png", "-singlefile", QString::fromStdString(g_strJobPdf),
                                  QString::fromStdString(printed)});
        render.waitForFinished(60000);
        const QImage page(QString::fromStdString(printed + ".png"));
        ASSERT_FALSE(page.isNull());

        QTemporaryDir folder;
        CDocFormSaveDlg save(m_pDoc.get(), "Chart", text, Index(), subject, FORM_PRINT_DISPLAYED_RECORD);
        save.m_strOutputPath = folder.filePath("chart.png").toUtf8().constData();
        ASSERT_TRUE(save.SetUpPrinter());
        ASSERT_TRUE(save.RunPrint());
        const QImage picture = QImage(folder.filePath("chart.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(PicturePath(name + "-saved.png")));

        // two cells of the chart, each some tenths of an inch square at the least
        for (const QImage* image : {&page, &picture}) {
            const int filled = PixelsOfColour(*image, fill);
            if (c.highlighted)
                EXPECT_GT(filled, 200) << (image == &page ? "printed" : "saved");
            else
                EXPECT_EQ(0, filled) << (image == &page ? "printed" : "saved");
        }
        EXPECT_EQ(std::string::npos, AnsweredTexts().find("Error")) << AnsweredTexts();
    }
}

// The longest straight run of a colour's pixels in a picture, across or down.
int LongestRunOfColour(const QImage& picture, COLORREF colour, bool down)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    const int lines = down ? picture.width() : picture.height(), length = down ? picture.height() : picture.width();
    int longest = 0;
    for (int line = 0; line < lines; ++line) {
        int run = 0;
        for (int at = 0; at < length; ++at) {
            const QRgb pixel = down ? picture.pixel(line, at) : picture.pixel(at, line);
            run = ColourDistance(pixel, wanted) <= 8 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A page saved at "Fit within 800x600" has about 51 pixels to the inch, where the
// chart's thin default lines and a box's thin frame come to less than half a pixel:
// they still show, a pixel wide, and only a thickness of 0 leaves them out.
TEST_F(DocFormPrinting, ThinLinesAndFramesShowInPicturesOfTheDefaultSize)
{
    const COLORREF chartLine = RGB(200, 0, 0), frameLine = RGB(0, 0, 200);
    const struct {
        double chartThickness, frameWidth;
        bool lines;
    } cases[] = {{0.005, 0.005, true}, {0.001, 0.001, true}, {0, 0, false}};
    const DWORD subject = AddAnimal(*m_pDoc, "Oakhurst Sorrel", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "thickness " << c.chartThickness);
        CDocForm form;
        form.m_data.m_strPrinterConfigName = "Default-Portrait";
        CRectAncBox* chart = PlacedChart("Chart"); // 6 by 4 inches
        chart->m_settings.m_lineThickness = CDecimal::FromDouble(c.chartThickness, 8);
        chart->m_settings.m_crLine = chartLine;
        form.AddBox(chart);
        CSimpleTextBox* note = PlacedTextBox("Note", 1, 6, 3, 1, "<Name>"); // 3 by 1 inches
        note->m_data.m_crBackColour = RGB(255, 255, 200);
        note->m_data.m_frame.SetSingleLine(CDecimal::FromDouble(c.frameWidth, 8), CDecimal::FromDouble(0, 8),
                                           frameLine);
        form.AddBox(note);

        QTemporaryDir folder;
        CDocFormSaveDlg save(m_pDoc.get(), "Chart", form.SaveToString(), Index(), subject, FORM_PRINT_DISPLAYED_RECORD);
        ASSERT_EQ(1, save.m_nSizePreset); // "Fit within 800x600"
        save.m_strOutputPath = folder.filePath("chart.png").toUtf8().constData();
        ASSERT_TRUE(save.SetUpPrinter());
        ASSERT_TRUE(save.RunPrint());
        const QImage picture = QImage(folder.filePath("chart.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        ASSERT_LE(picture.height(), 600);
        picture.save(QString::fromStdString(PicturePath("doc-form-thin-lines-" + std::to_string(c.lines) + "-" +
                                                        std::to_string(c.chartThickness) + ".png")));

        // at 51 pixels to the inch and more: the chart's outer frame and its
        // dividers run along most of its 6 by 4 inches, the note's frame around it
        const int ppi = 51;
        const struct {
            COLORREF colour;
            double across, down; // inches
        } outlines[] = {{chartLine, 6, 4}, {frameLine, 3, 1}};
        for (const auto& outline : outlines) {
            const int across = LongestRunOfColour(picture, outline.colour, false);
            const int down = LongestRunOfColour(picture, outline.colour, true);
            if (c.lines) {
                EXPECT_GE(across, int(0.9 * outline.across * ppi)) << std::hex << outline.colour;
                EXPECT_GE(down, int(0.9 * outline.down * ppi)) << std::hex << outline.colour;
            } else {
                EXPECT_EQ(0, PixelsOfColour(picture, outline.colour)) << std::hex << outline.colour;
            }
        }
        EXPECT_EQ(std::string::npos, AnsweredTexts().find("Error")) << AnsweredTexts();
    }
}

TEST_F(DocFormPrinting, TheSizePresetsFitThePaperOrSetItsResolution)
{
    const struct {
        int preset;
        int fitWidth, fitHeight; // 0: a resolution preset
        int dpi;
    } cases[] = {
        {0, 640, 480, 0},   {1, 800, 600, 0}, {2, 1024, 768, 0}, {3, 1280, 1024, 0},
        {4, 1600, 1200, 0}, {5, 0, 0, 75},    {6, 0, 0, 150},    {7, 0, 0, 300},
    };
    // 600 and 1200 dots per inch make pictures of up to half a gigabyte: the arithmetic
    // is the file printer's, tested with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        QTemporaryDir folder;
        CDocFormSaveDlg dialog(m_pDoc.get(), "Card", FormText(false), Index(), m_records[0],
                               FORM_PRINT_DISPLAYED_RECORD);
        dialog.m_strOutputPath = folder.filePath("page.png").toUtf8().constData();
        dialog.m_nSizePreset = c.preset;
        dialog.m_nMargin = 10;
        ASSERT_TRUE(dialog.SetUpPrinter());
        ASSERT_TRUE(dialog.RunPrint());
        const QImage picture(folder.filePath("page.png"));
        ASSERT_FALSE(picture.isNull());
        if (c.fitWidth > 0) {
            EXPECT_LE(picture.width(), c.fitWidth);
            EXPECT_LE(picture.height(), c.fitHeight);
            EXPECT_TRUE(picture.width() > c.fitWidth - 8 || picture.height() > c.fitHeight - 8)
                << picture.width() << "x" << picture.height();
        } else {
            // the paper's height at the resolution, with the margins and the edge
            const double inches = (picture.height() - 20 - 3) / double(c.dpi);
            EXPECT_GT(inches, 10.5);
            EXPECT_LT(inches, 11.8);
        }
    }
}

TEST_F(DocFormPrinting, AFailedPictureFileIsReportedWithTheFilesWrittenBeforeIt)
{
    const struct {
        const char* file;
        int scope;
        int preset, margin;
        const char* blocked; // a folder made where this file would go
        bool readOnly;       // (only where the tests do not run as the superuser)
        std::vector<const char*> said;
        std::vector<std::string> left;
    } cases[] = {
        {"card.txt",
         FORM_PRINT_DISPLAYED_RECORD,
         1,
         4,
         nullptr,
         false,
         {"Error - unsupported bitmap file extension"},
         {}},
        {"card.png", FORM_PRINT_DISPLAYED_RECORD, 0, 300, nullptr, false, {"Error - margins too large"}, {}},
        {"card.png", FORM_PRINT_DISPLAYED_RECORD, 1, 4, nullptr, true, {"could not be written", "No files"}, {}},
        {"card.png",
         FORM_PRINT_DISPLAYED_RECORD,
         1,
         4,
         "card.png",
         false,
         {"card.png' could not be written", "No files"},
         {}},
        {"card.png", 1, 1, 4, "card_2.png", false, {"card_2.png' could not be written", "card_1.png"}, {"card_1.png"}},
    };
    for (const auto& c : cases) {
        if (c.readOnly && ::geteuid() == 0)
            continue;
        SCOPED_TRACE(c.file + std::string(c.blocked != nullptr ? c.blocked : ""));
        AfxGetAnsweredModalTexts().RemoveAll();
        QTemporaryDir folder;
        const std::string path = folder.path().toStdString();
        if (c.blocked != nullptr)
            fs::create_directory(path + "/" + c.blocked);
        if (c.readOnly)
            ::chmod(path.c_str(), 0555);
        CDocFormSaveDlg dialog(m_pDoc.get(), "Card", FormText(false), Index(), m_records[0], c.scope);
        dialog.m_strOutputPath = (path + "/" + c.file).c_str();
        dialog.m_nSizePreset = c.preset;
        dialog.m_nMargin = c.margin;
        ASSERT_TRUE(dialog.SetUpPrinter());
        EXPECT_FALSE(dialog.RunPrint());
        ::chmod(path.c_str(), 0755);
        const std::string said = AnsweredTexts();
        for (const char* text : c.said)
            EXPECT_NE(std::string::npos, said.find(text)) << said;
        EXPECT_EQ(c.left, FilesIn(path));
    }
}

TEST_F(DocFormPrinting, AFormThatCannotBePrintedClosesTheDialogWithTheReason)
{
    const struct {
        CString text;
        const char* said;
    } cases[] = {
        {"not a form", "Invalid form data for 'Card'"},
        {FormText(false, "Nowhere-Printer"), "Form 'Card' uses invalid printer 'Nowhere-Printer'"},
    };
    for (const auto& c : cases) {
        AfxGetAnsweredModalTexts().RemoveAll();
        fs::remove(g_strJobPdf);
        CDocFormPrintDlg dialog(IDD_PRINT_FORM, m_pDoc.get(), "Card", c.text, Index(), m_records[0],
                                FORM_PRINT_DISPLAYED_RECORD);
        EXPECT_EQ(3, dialog.DoModal()) << c.said;
        EXPECT_NE(std::string::npos, AnsweredTexts().find(c.said)) << AnsweredTexts();
        EXPECT_FALSE(fs::exists(g_strJobPdf));
    }
}

TEST_F(DocFormPrinting, TheDialogsShowThePrinterAndAnswerTheKeyboard)
{
    CDocFormPrintDlg print(IDD_PRINT_FORM, m_pDoc.get(), "Certificate", FormText(false), Index(), m_records[0],
                           FORM_PRINT_DISPLAYED_RECORD);
    CString printer, paper;
    bool paperTypeGone = false;
    AfxPushModalAnswer("", [&](CWnd*) {
        PumpEventsFor(30);
        print.GetDlgItemText(IDC_FORM_PRINT_PRINTER, printer);
        print.GetDlgItemText(IDC_FORM_PRINT_PAPER_SIZE, paper);
        paperTypeGone = print.GetDlgItem(IDC_FORM_PRINT_PAPER_TYPE) == nullptr;
        GrabPicture(print, "doc-form-print-dialog");
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, print.DoModal());
    EXPECT_FALSE(printer.IsEmpty());
    EXPECT_FALSE(paper.IsEmpty());
    EXPECT_TRUE(paperTypeGone);

    CDocFormSaveDlg save(m_pDoc.get(), "Certificate", FormText(false), Index(), m_records[0],
                         FORM_PRINT_DISPLAYED_RECORD);
    CString size, margin;
    EXPECT_EQ(IDCANCEL, [&] {
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            save.GetDlgItemText(IDC_FORM_SAVE_SIZE, size);
            save.GetDlgItemText(IDC_FORM_SAVE_MARGIN, margin);
            GrabPicture(save, "doc-form-save-dialog");
            EXPECT_TRUE(PressKeyIn("Save Form As", Qt::Key_F, Qt::AltModifier));
            PumpEventsFor(20);
            EXPECT_EQ(save.GetDlgItem(IDC_FORM_SAVE_FILE_NAME)->GetSafeHwnd(), ::GetFocus());
            EXPECT_TRUE(PressKeyIn("Save Form As", Qt::Key_Escape));
            return AFX_MODAL_KEEP_OPEN;
        });
        return save.DoModal();
    }());
    EXPECT_STREQ("Fit within 800x600", size);
    EXPECT_STREQ("4", margin);
}

// The paper type's row goes when the dialog opens: what stood below it moves up, so the
// record choice follows the paper size as the paper rows follow each other, and the
// dialog ends as far below its buttons as before.
TEST_F(DocFormPrinting, NoRowIsLeftEmptyWhereThePaperTypeWas)
{
    CDocFormPrintDlg print(IDD_PRINT_FORM, m_pDoc.get(), "Certificate", FormText(false), Index(), m_records[0],
                           FORM_PRINT_DISPLAYED_RECORD);
    CRect bin, size, scope, ok, client, margin(0, 0, 7, 20);
    AfxPushModalAnswer("", [&](CWnd*) {
        PumpEventsFor(30);
        auto placeOf = [&](int id) {
            CRect rc;
            print.GetDlgItem(id)->GetWindowRect(&rc);
            print.ScreenToClient(&rc);
            return rc;
        };
        bin = placeOf(IDC_FORM_PRINT_PAPER_BIN);
        size = placeOf(IDC_FORM_PRINT_PAPER_SIZE);
        scope = placeOf(IDC_RECORD_SCOPE);
        ok = placeOf(IDOK);
        print.GetClientRect(&client);
        print.MapDialogRect(&margin);
        GrabPicture(print, "doc-form-print-no-gap");
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, print.DoModal());
    const int pitch = size.top - bin.top;
    ASSERT_GT(pitch, 0);
    // The label of the record choice stands a row and a bit below the paper size.
    EXPECT_LT(scope.top - size.top, 2 * pitch + margin.bottom / 2) << "no empty row above the record choice";
    EXPECT_NEAR(client.bottom - ok.bottom, margin.right, 1) << "the dialog closed up under its buttons";
}

// A number out of its range is refused with the warning's picture beside the message, in
// the print dialog (copies) as in the one saving pictures (margin).
TEST_F(DocFormPrinting, ANumberOutOfRangeIsRefusedWithTheWarningsPicture)
{
    const struct {
        const char* name;
        bool save;
        int control;
        const char* typed;
        const char* message;
    } cases[] = {
        {"copies", false, IDC_FORM_PRINT_COPIES, "0", "Enter an integer between 1 and 99."},
        {"margin", true, IDC_FORM_SAVE_MARGIN, "700", "Enter an integer between 0 and 600."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocFormPrintDlg print(IDD_PRINT_FORM, m_pDoc.get(), "Certificate", FormText(false), Index(), m_records[0],
                               FORM_PRINT_DISPLAYED_RECORD);
        CDocFormSaveDlg save(m_pDoc.get(), "Certificate", FormText(false), Index(), m_records[0],
                             FORM_PRINT_DISPLAYED_RECORD);
        CDocFormPrintDlg& dialog = c.save ? save : print;
        HICON icon = nullptr;
        bool refused = false, stillOpen = false;
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            dialog.SetDlgItemText(c.control, c.typed);
            if (c.save)
                dialog.SetDlgItemText(IDC_FORM_SAVE_FILE_NAME, m_folder.filePath("card.png").toUtf8().constData());
            AfxPushModalAnswer(c.message, [&](CWnd* box) {
                refused = true;
                if (CWnd* picture = box->GetDlgItem(20))
                    icon = reinterpret_cast<HICON>(picture->SendMessage(STM_GETICON));
                GrabPicture(*box, std::string("doc-form-range-message-") + c.name);
                return IDOK;
            });
            dialog.OnOK();
            stillOpen = ::IsWindow(dialog.GetSafeHwnd()) && dialog.IsWindowVisible();
            return IDCANCEL;
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_TRUE(refused) << AnsweredTexts();
        EXPECT_TRUE(stillOpen) << "the dialog waits for a number in range";
        EXPECT_EQ(icon, ::LoadIcon(nullptr, IDI_EXCLAMATION));
    }
}

} // namespace
