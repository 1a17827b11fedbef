// The text display and print dialog: its templates and answers, the heading
// and text box, Copy, and printing the text to the "PDF file" printer line
// by line (long lines wrapped to the left edge, empty lines kept), with the
// title, page numbers and the date; the reports of the lower layers reach it
// through the hooks the output layer installs.
#include "render/print_job_status_dlg.h"
#include "render/printer_config.h"
#include "render/printer_data_cache.h"
#include "render/text_print_dlg.h"
#include "tests/render/render_test_support.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/printer_names.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "records/similarity_check.h"
#include "ui/clipboard_text.h"
#include "ui/message_box_dlg.h"
#include "ui/text_print_no_ui_dlg.h"
#include "ui/toolkit_layers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace {

// Drives the text display and print dialog through its real window and checks what it shows, what
// it answers and what it leaves in a PDF file. A test queues a modal answer first; it runs while
// DoModal blocks, works the controls and closes the window or lets a pressed button do so. Values
// wanted afterwards are copied to locals, as the controls go with the window. Printing ends in the
// path held here, shared by the fixture, the provider and the checks; it lives at file level
// because the provider is a plain function that cannot carry a fixture.
std::string g_strTextPdfPath;
// Leaves its argument unused: whatever is being printed goes to the file of the test now running.
CString TextPdfPath(LPCTSTR) { return CString(g_strTextPdfPath.c_str()); }

// Gives each test a temporary folder, a document and an empty answer queue of its own. What it
// changes outside itself is process-wide, so TearDown has to undo it.
class TextPrintDialog : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite; the hooks checked by the lower-layer tests
    // are in place from then on.
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
    void SetUp() override
    {
        // A fatal failure here skips the test body, which could only print to a path that leads
        // nowhere.
        ASSERT_TRUE(m_folder.isValid());
        g_strTextPdfPath = m_folder.filePath("text.pdf").toStdString();
        AfxSetPdfOutputPathProvider(&TextPdfPath);
        // An answer left over from an earlier test could otherwise be taken by this test's first
        // window.
        AfxClearModalAnswers();
        m_doc.NotifyLoaded();
        // the database's portrait configuration prints to PDF files
        m_doc.GetPrinterConfigs()->SetObject(DEFAULT_TEXT_PRINT_CONFIG, PdfPrinterConfig().SaveToString(),
                                             PRINTER_CONFIG_OBJECT_VALUE);
    }
    void TearDown() override
    {
        // The provider is global and its path lies in a folder that is removed with the fixture,
        // so it must not outlive the test.
        AfxSetPdfOutputPathProvider(nullptr);
        AfxClearModalAnswers();
        // The dialogs are locals of the test body and destroyed by now, so none of them still
        // holds printer data when this runs.
        FreeUnusedPrinterData();
    }
    // Runs the dialog; `action` works it once it shows (its printer loaded)
    // and answers how it ends.
    static int Run(CTextPrintDlg& dialog, std::function<int(CTextPrintDlg&)> action)
    {
        // Has to be queued before DoModal, which does not return until the dialog ends. Capturing
        // by reference is enough, since both arguments outlive that call.
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(50);
            // Either the code to close with, or AFX_MODAL_KEEP_OPEN when the action has already
            // pressed something that ends the dialog itself.
            return action(dialog);
        });
        return static_cast<int>(dialog.DoModal());
    }

    // Declared before the document, so it is destroyed after it: the folder is still there while
    // the document closes.
    QTemporaryDir m_folder;
    CKnDoc m_doc;
};

// Needs no window, hence no fixture. The numbers follow a pattern: 473 for INFORMATION or CLOSE
// and 475 for neither, plus 1 for WIDE, plus 233 for HELP. CLOSE, WIDE and HELP together give 473
// + 1 + 233 = 707. OK_IS_YES and NO_COPY leave the number as it is.
TEST(TextPrintTemplates, TheFlagsChooseTheTemplate)
{
    const struct {
        UINT flags;
        UINT id;
    } cases[] = {
        {TEXT_PRINT_INFORMATION, 473},
        {TEXT_PRINT_CLOSE, 473},
        {TEXT_PRINT_INFORMATION | TEXT_PRINT_WIDE, 474},
        {0, 475},
        {TEXT_PRINT_OK_IS_YES | TEXT_PRINT_WIDE, 476},
        {TEXT_PRINT_INFORMATION | TEXT_PRINT_HELP, 706},
        {TEXT_PRINT_CLOSE | TEXT_PRINT_WIDE | TEXT_PRINT_HELP, 707},
        {TEXT_PRINT_HELP, 708},
        {TEXT_PRINT_WIDE | TEXT_PRINT_HELP | TEXT_PRINT_NO_COPY, 709},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.id, SelectTextPrintDlgTemplate(c.flags)) << c.flags;
}

// A caller must not wait for IDOK: the OK button answers IDNO unless TEXT_PRINT_OK_IS_YES is set,
// and the Yes and No buttons answer IDYES and IDNO.
TEST_F(TextPrintDialog, AnswersByItsButtons)
{
    const struct {
        UINT flags;
        int button;
        int result;
    } cases[] = {
        {TEXT_PRINT_CLOSE, IDOK, IDNO},       {TEXT_PRINT_CLOSE | TEXT_PRINT_OK_IS_YES, IDOK, IDYES},
        {TEXT_PRINT_INFORMATION, IDOK, IDNO}, {0, IDC_TEXT_PRINT_YES, IDYES},
        {0, IDC_TEXT_PRINT_NO, IDNO},         {TEXT_PRINT_WIDE | TEXT_PRINT_HELP, IDC_TEXT_PRINT_YES, IDYES},
    };
    for (const auto& c : cases) {
        CTextPrintDlg dialog(&m_doc, c.flags);
        dialog.SetText("Sire and dam are related.");
        EXPECT_EQ(c.result, Run(dialog,
                                [&](CTextPrintDlg& d) {
                                    // The same message a click sends: the control's id and
                                    // BN_CLICKED in one word each, the control's handle beside
                                    // them. SendMessage returns after the handler has run.
                                    d.SendMessage(WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                                                  reinterpret_cast<LPARAM>(d.GetDlgItem(c.button)->GetSafeHwnd()));
                                    // The result must come from the button's handler; a code
                                    // returned here would put the test's own answer in its place.
                                    return AFX_MODAL_KEEP_OPEN;
                                }))
            << c.flags;
    }
}

// A printer that cannot be opened is named in a box in words, with no term left in tildes.
TEST_F(TextPrintDialog, APrinterThatCannotBeOpenedIsNamedInWords)
{
    CPrinterConfig config = PdfPrinterConfig();
    // Only the name changes, so the settings stay those of the PDF printer and the name alone can
    // cause the error.
    config.m_strPrinterName = "Kennel Office Laser";
    // Replaces the configuration SetUp stored under the same name, before the dialog gets to load
    // it.
    m_doc.GetPrinterConfigs()->SetObject(DEFAULT_TEXT_PRINT_CONFIG, config.SaveToString(), PRINTER_CONFIG_OBJECT_VALUE);
    CString shown;
    // Adjacent literals join into one string, so the configuration's name stands between the
    // quotes. The text is read while the box is up.
    AfxPushModalAnswer("printer '" DEFAULT_TEXT_PRINT_CONFIG "'", [&](CWnd* box) {
        box->GetDlgItemText(IDC_MSGBOX_TEXT, shown);
        GrabPicture(*box, "printer-error-box");
        return IDOK;
    });
    CTextPrintDlg dialog(&m_doc, TEXT_PRINT_INFORMATION);
    dialog.SetText("Rex");
    Run(dialog, [](CTextPrintDlg&) { return IDCANCEL; });
    // Two answers were queued, this box's and the one from Run; a box that never came up would
    // leave its own behind.
    EXPECT_EQ(0, AfxGetModalAnswerCount()) << "no box named the printer";
    // Find returns a position: 0 means the message starts with these words, -1 that they do not
    // occur.
    EXPECT_EQ(0, shown.Find("Error initialising printer '")) << static_cast<LPCTSTR>(shown);
    EXPECT_EQ(-1, shown.Find('~')) << static_cast<LPCTSTR>(shown);
    // The error is the unknown printer's, not a file name's.
    EXPECT_NE(-1, shown.Find("The printer name is invalid.")) << static_cast<LPCTSTR>(shown);
    EXPECT_EQ(-1, shown.Find("file name")) << static_cast<LPCTSTR>(shown);
}

TEST_F(TextPrintDialog, ShowsItsTextUnderTheHeadingWithCloseAndCopy)
{
    CTextPrintDlg dialog(&m_doc, TEXT_PRINT_CLOSE | TEXT_PRINT_WIDE | TEXT_PRINT_FIXED_WIDTH);
    dialog.m_strCaption = "Similarity Search Results";
    dialog.SetHeading("Animals whose names resemble 'Dralec Sovereign':");
    dialog.SetText("92% - Dralec Sovereign II\r\n85% - Dralec Sovereignty\r\n70% - Dralec Sovran");
    CString shownText, okText, clipboard;
    CRect heading, text;
    BOOL printEnabled = FALSE;
    // Esc closes it as Cancel
    EXPECT_EQ(IDCANCEL, Run(dialog, [&](CTextPrintDlg& d) {
                  d.GetDlgItemText(IDC_TEXT_PRINT_TEXT, shownText);
                  d.GetDlgItemText(IDOK, okText);
                  d.GetDlgItem(IDC_TEXT_PRINT_HEADING)->GetWindowRect(&heading);
                  d.GetDlgItem(IDC_TEXT_PRINT_TEXT)->GetWindowRect(&text);
                  printEnabled = d.GetDlgItem(IDC_TEXT_PRINT_PRINT)->IsWindowEnabled();
                  const QImage picture = GrabPicture(d, "text-print-dialog");
                  // Looks at a band 20 pixels in from either side and 60 to 120 down: over 100
                  // inked pixels show that text was painted, not merely stored in the control.
                  EXPECT_GT(InkPixels(picture, QRect(20, 60, picture.width() - 40, 60)), 100);
                  // Copy must leave the dialog open, because the Escape key below still needs its
                  // window.
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEXT_PRINT_COPY, BN_CLICKED), 0);
                  GetClipboardText(clipboard);
                  // The window is found by its title, so this has to be the caption set above.
                  EXPECT_TRUE(PressKey("Similarity Search Results", Qt::Key_Escape));
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_STREQ(dialog.m_strText, shownText);
    // Copy, before it, keeps C.
    EXPECT_STREQ("C&lose", okText);
    EXPECT_STREQ(dialog.m_strText, clipboard);
    // Both rectangles are in screen coordinates and from one window, so they compare without
    // conversion.
    EXPECT_LT(heading.bottom, text.top);
    EXPECT_TRUE(printEnabled);
    EXPECT_EQ(nullptr, dialog.m_pPrinterDataHeld); // released with the window
}

TEST_F(TextPrintDialog, WithoutAHeadingTheTextTakesItsPlace)
{
    CTextPrintDlg withHeading(&m_doc, TEXT_PRINT_INFORMATION);
    withHeading.SetHeading("Heading");
    CTextPrintDlg without(&m_doc, TEXT_PRINT_INFORMATION);
    CRect headingRect, textWith, textWithout;
    Run(withHeading, [&](CTextPrintDlg& d) {
        d.GetDlgItem(IDC_TEXT_PRINT_HEADING)->GetWindowRect(&headingRect);
        d.GetDlgItem(IDC_TEXT_PRINT_TEXT)->GetWindowRect(&textWith);
        // Two windows need not open at the same place on the screen; only client coordinates can
        // be compared between them.
        d.ScreenToClient(&headingRect);
        d.ScreenToClient(&textWith);
        return IDOK;
    });
    // Starts at the value the check rejects, so an action that never ran cannot pass.
    BOOL headingShown = TRUE;
    Run(without, [&](CTextPrintDlg& d) {
        d.GetDlgItem(IDC_TEXT_PRINT_TEXT)->GetWindowRect(&textWithout);
        d.ScreenToClient(&textWithout);
        headingShown = d.GetDlgItem(IDC_TEXT_PRINT_HEADING)->IsWindowVisible();
        return IDOK;
    });
    EXPECT_FALSE(headingShown);
    // The text box moves its top up to where the heading began and keeps its bottom, so it gains
    // height.
    EXPECT_EQ(headingRect.top, textWithout.top);
    EXPECT_EQ(textWith.bottom, textWithout.bottom);
    EXPECT_GT(textWithout.Height(), textWith.Height());
}

TEST_F(TextPrintDialog, NoDatabaseMeansNoPrinting)
{
    CTextPrintDlg dialog(nullptr, TEXT_PRINT_INFORMATION);
    dialog.SetText("Nothing to print here");
    BOOL printShown = TRUE, copyShown = FALSE;
    Run(dialog, [&](CTextPrintDlg& d) {
        printShown = d.GetDlgItem(IDC_TEXT_PRINT_PRINT)->IsWindowVisible();
        copyShown = d.GetDlgItem(IDC_TEXT_PRINT_COPY)->IsWindowVisible();
        EXPECT_FALSE(d.CanPrint());
        // Called directly, because hiding the button does not stop code from calling Print.
        EXPECT_FALSE(d.Print());
        return IDOK;
    });
    EXPECT_FALSE(printShown);
    EXPECT_TRUE(copyShown);
    // The provider is still installed, so a job that had started would have written to this path.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(g_strTextPdfPath)));
}

TEST_F(TextPrintDialog, PrintsTheTextLineByLineWrappingLongLines)
{
    // The text is a title line, an empty line, one line of 40 words at 7 characters each (280 in
    // all) and a last line. The position checks below depend on this order.
    CString text = "Litter report\r\n\r\n";
    // one line far wider than the page: its words continue on the next lines
    for (int i = 1; i <= 40; ++i) {
        CString word;
        word.Format("word%02d ", i);
        text += word;
    }
    text += "\r\nLast line";
    CTextPrintDlg dialog(&m_doc, TEXT_PRINT_INFORMATION);
    dialog.m_strCaption = "Litters";
    dialog.SetText(text);
    BOOL printed = FALSE;
    Run(dialog, [&](CTextPrintDlg& d) {
        EXPECT_TRUE(d.CanPrint());
        // Alt+P presses Print
        EXPECT_TRUE(PressKey("Litters", Qt::Key_P, Qt::AltModifier));
        PumpEventsFor(100);
        // Read while the dialog is still open: printing must not have to wait for it to close.
        printed = QFileInfo::exists(QString::fromStdString(g_strTextPdfPath));
        return IDOK;
    });
    ASSERT_TRUE(printed);
    const std::string info = PdfInfo(g_strTextPdfPath);
    EXPECT_NE(std::string::npos, info.find("Pages:           1\n")) << info;
    const std::vector<CPdfWord> words = ReadPdfWords(g_strTextPdfPath);
    std::map<std::string, CPdfWord> byText;
    // emplace keeps the first word of each spelling; a later repeat does not move it.
    for (const CPdfWord& word : words)
        byText.emplace(word.text, word);
    // Presence is tested with count, because operator[] below would quietly add a blank word for a
    // missing one.
    ASSERT_TRUE(byText.count("Litters")) << "the caption is the title";
    ASSERT_TRUE(byText.count("Litter") && byText.count("word01") && byText.count("word40") && byText.count("Last"));
    const double left = byText["Litter"].left;
    // the wrapped line's continuations start at the left edge, below
    int continuations = 0;
    for (int i = 2; i <= 40; ++i) {
        const CPdfWord& word = byText[QString("word%1").arg(i, 2, 10, QChar('0')).toStdString()];
        const CPdfWord& previous = byText[QString("word%1").arg(i - 1, 2, 10, QChar('0')).toStdString()];
        // A top more than 1 unit below the previous word's means a new line; less is taken as the
        // same line. Only words that begin a line are held to the left edge.
        if (word.top > previous.top + 1) {
            ++continuations;
            EXPECT_NEAR(left, word.left, 0.5) << word.text;
        }
    }
    // Without a single wrap the loop would have checked no position at all.
    EXPECT_GE(continuations, 1);
    // the empty line keeps its height: two line steps from the title line
    const double step = byText["Last"].top - byText[QString("word40").toStdString()].top;
    // With a step of 12, word01 has to lie 24 below "Litter"; a dropped empty line would leave
    // only 12.
    EXPECT_NEAR(2 * step, byText["word01"].top - byText["Litter"].top, 0.5);
    // the page number and the date in the footer
    const std::string plain = PdfText(g_strTextPdfPath);
    EXPECT_NE(std::string::npos, plain.find("\n1\n")) << plain;
}

TEST_F(TextPrintDialog, ReportsOfTheLowerLayersAreShownInIt)
{
    ASSERT_TRUE(IsDocumentOutputLayerInstalled());
    ASSERT_TRUE(IsToolkitOutputLayerInstalled());
    CString shown, caption;
    // Asked for by caption, since the layer creates the dialog and the test has no object to work
    // on.
    AfxPushModalAnswer("Similar Names", [&](CWnd* wnd) {
        wnd->GetDlgItemText(IDC_TEXT_PRINT_TEXT, shown);
        wnd->GetWindowText(caption);
        return IDOK;
    });
    // Returns after the dialog has closed, so both strings are filled by the checks below.
    GetDocumentOutputLayer().ShowPlainText("Similar Names", "Dralec Sovereign: 2 similar\r\n90% - Dralec Sovran", 0);
    EXPECT_STREQ("Similar Names", caption);
    EXPECT_STREQ("Dralec Sovereign: 2 similar\r\n90% - Dralec Sovran", shown);
}

TEST_F(TextPrintDialog, ATextPrintsWithoutADialog)
{
    // No answer is queued: the text goes to the provider's file without a dialog.
    ASSERT_TRUE(GetToolkitOutputLayer().PrintPlainText(&m_doc, "Errors", "Record 12: no sire\r\nRecord 40: no dam"));
    const std::string text = PdfText(g_strTextPdfPath);
    for (const char* word : {"Errors", "Record 12: no sire", "Record 40: no dam"})
        EXPECT_NE(std::string::npos, text.find(word)) << text;
    const std::string info = PdfInfo(g_strTextPdfPath);
    // The job's title, made of the program's name and the caption, ends up in the PDF's
    // properties.
    EXPECT_NE(std::string::npos, info.find(std::string(AfxGetAppName()) + " - Errors")) << info;
    // As in the dialog, no document means no printing, reported by the return value.
    EXPECT_FALSE(GetToolkitOutputLayer().PrintPlainText(nullptr, "Errors", "no database"));
}

// Print asks for the PDF file in the Save box before the "Printing" window comes up, and
// the text goes to the file the user typed there.
TEST_F(TextPrintDialog, PrintAsksForTheFileBeforeTheJobStarts)
{
    AfxSetPdfOutputPathProvider(nullptr); // the Save box itself
    CTextPrintDlg dialog(&m_doc, TEXT_PRINT_INFORMATION);
    dialog.m_strCaption = "Litters";
    dialog.SetText("Litter of Dralec Sovereign\r\nThree puppies");
    const std::string path = m_folder.filePath("litters.pdf").toStdString();
    // Both start at the failing value, so a Save box that never appears fails the test.
    bool asked = false, printingWindowUp = true;
    AfxPushFileDialogUser([&](CFileDialog&) {
        asked = true;
        printingWindowUp = CPrintJobStatusDialog::GetCurrent() != nullptr;
        // ASSERT leaves only this lambda, and it can be used here because the lambda returns
        // nothing.
        ASSERT_NE(nullptr, VisibleWindowTitled("Save As"));
        ASSERT_TRUE(TypeOverIn("Save As", path.c_str()));
        EXPECT_TRUE(PressKeyAtTheFocus(Qt::Key_Return));
    });
    Run(dialog, [&](CTextPrintDlg&) {
        EXPECT_TRUE(PressKey("Litters", Qt::Key_P, Qt::AltModifier));
        PumpEventsFor(100);
        return IDOK;
    });
    EXPECT_TRUE(asked);
    EXPECT_FALSE(printingWindowUp) << "the Save box asked behind the Printing window";
    // This path differs from the one set in SetUp, so the text can only be here because the typed
    // name was used.
    EXPECT_NE(std::string::npos, PdfText(path).find("Three puppies"));
}

} // namespace
