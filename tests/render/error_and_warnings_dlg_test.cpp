// The errors and warnings list: which form the flags and findings choose, its answers,
// the count line, the copied text with its columns, printing to the "PDF file" printer,
// and the database repair showing its findings there.
#include "render/error_and_warnings_dlg.h"
#include "render/printer_config.h"
#include "render/printer_data_cache.h"
#include "tests/render/render_test_support.h"
#include "tests/support/window_pictures.h"

#include "document/document_hooks.h"
#include "document/kn_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "ui/clipboard_text.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Each dialog test pushes an answer that runs while the list is open, copies what the controls
// show into locals, and ends the dialog by a button or a return code. The checks follow once the
// call has returned. The findings are plain strings whose first character gives their kind: W for
// a warning, E for an error, * for a remark. Printing goes to a PDF file in the fixture's
// temporary folder; its path is kept in a global because the output path provider is a plain
// function with no access to the fixture.
std::string g_strErrorsPdfPath;
CString ErrorsPdfPath(LPCTSTR) { return CString(g_strErrorsPdfPath.c_str()); }

CStringArray Entries(std::vector<const char*> texts)
{
    CStringArray entries;
    for (const char* pszText : texts)
        entries.Add(pszText);
    return entries;
}

class ErrorsAndWarnings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        g_strErrorsPdfPath = m_folder.filePath("errors.pdf").toStdString();
        AfxSetPdfOutputPathProvider(&ErrorsPdfPath);
        AfxClearModalAnswers();
        m_doc.NotifyLoaded();
        // Gives the document's text printing the PDF printer, so that the Print button writes a
        // file instead of reaching a real printer.
        m_doc.GetPrinterConfigs()->SetObject(DEFAULT_TEXT_PRINT_CONFIG, PdfPrinterConfig().SaveToString(),
                                             PRINTER_CONFIG_OBJECT_VALUE);
    }
    void TearDown() override
    {
        // The provider is not tied to this fixture, while the folder is deleted with it.
        // Withdrawing the provider here keeps later tests from printing into a folder that is
        // gone.
        AfxSetPdfOutputPathProvider(nullptr);
        AfxClearModalAnswers();
        FreeUnusedPrinterData();
    }

    QTemporaryDir m_folder;
    CKnDoc m_doc;
};

// A copy of what the dialog showed, taken while it was open because its controls are gone once the
// call returns. The initial values remain if the answer never ran.
struct Shown {
    std::string caption;
    std::string count;
    std::vector<std::string> lines;
    bool bYesShown = false;
    bool bOKShown = false;
    int nDefault = 0;
    int nHeight = 0;
};

// Shows the entries, reads the dialog and ends it with the button.
BOOL ShowAndPress(CRegDoc* pDoc, const CStringArray& entries, int nFlags, int nButton, Shown& shown,
                  const char* pszMessage = nullptr)
{
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        CString strText;
        pDlg->GetWindowText(strText);
        shown.caption = strText.GetString();
        pDlg->GetDlgItemText(IDC_ERRORS_COUNT, strText);
        shown.count = strText.GetString();
        auto* pList = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_ERRORS_LIST));
        for (int i = 0; i < pList->GetCount(); ++i) {
            pList->GetText(i, strText);
            shown.lines.emplace_back(strText.GetString());
        }
        // A form may lack the Yes button altogether, so a missing one counts as not shown. OK is
        // expected in both forms and is only hidden when a question is asked.
        CWnd* pYes = pDlg->GetDlgItem(IDC_ERRORS_YES);
        shown.bYesShown = pYes != nullptr && pYes->IsWindowVisible();
        shown.bOKShown = pDlg->GetDlgItem(IDOK)->IsWindowVisible();
        // DM_GETDEFID returns the button's identifier in the low word and a flag in the high word.
        shown.nDefault = LOWORD(pDlg->SendMessage(DM_GETDEFID));
        CRect rect;
        pDlg->GetWindowRect(&rect);
        shown.nHeight = rect.Height();
        // Cancel is returned directly as the dialog's result. The other buttons get a click
        // message instead, so that the dialog's own handler decides the answer, and the keep-open
        // return leaves that decision standing.
        if (nButton == IDCANCEL)
            return IDCANCEL;
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED),
                          reinterpret_cast<LPARAM>(pDlg->GetDlgItem(nButton)->GetSafeHwnd()));
        return AFX_MODAL_KEEP_OPEN;
    });
    return ShowErrorsAndWarnings(pDoc, "Database Inconsistencies", 718, entries, nFlags, pszMessage, nullptr);
}

TEST_F(ErrorsAndWarnings, TheFlagsAndFindingsChooseTheFormAndTheAnswer)
{
    const CStringArray both = Entries({"WSire of Rex is female", "EDam of Bo is missing"});
    const CStringArray warnings = Entries({"WName repeated", "WNo date of birth"});
    struct Case {
        const char* pszName;
        // A reference, so the lists declared above must outlive the table.
        const CStringArray& entries;
        int nFlags;
        int nButton;
        bool bQuestion;
        int nDefault;
        BOOL bAnswer;
    };
    // Taken together, the rows show the flag bits: 0x4 gives the OK form, 0x10 the tall one, 0x8
    // asks despite errors, 0x2 makes Yes the default and 0x1 lets OK count as Yes. With 0x2 alone,
    // OK counts as Yes only when there are no errors: warnings with 0x2 give TRUE, while errors
    // with 0xA give FALSE.
    const Case cases[] = {
        {"errors, tall OK form, OK", both, 0x14, IDOK, false, IDOK, FALSE},
        {"errors, tall OK form, Esc", both, 0x14, IDCANCEL, false, IDOK, FALSE},
        {"warnings only ask, No default", warnings, 0, IDOK, true, IDC_ERRORS_NO, FALSE},
        {"warnings only, Yes", warnings, 0, IDC_ERRORS_YES, true, IDC_ERRORS_NO, TRUE},
        {"Yes default, Enter answers Yes", warnings, 0x2, IDOK, true, IDC_ERRORS_YES, TRUE},
        {"OK only form answers No", warnings, 0x4, IDOK, false, IDOK, FALSE},
        {"errors asked anyway, OK is Yes", both, 0x9, IDOK, true, IDC_ERRORS_NO, TRUE},
        {"errors asked, Yes default but errors", both, 0xA, IDOK, true, IDC_ERRORS_YES, FALSE},
        {"errors asked, No", both, 0x8, IDC_ERRORS_NO, true, IDC_ERRORS_NO, FALSE},
    };
    // Each keeps the height from the last case of its kind; the cases with 0x10 set go to the tall
    // one.
    int nShortHeight = 0;
    int nTallHeight = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        Shown shown;
        EXPECT_EQ(test.bAnswer, ShowAndPress(&m_doc, test.entries, test.nFlags, test.nButton, shown));
        EXPECT_EQ("Database Inconsistencies", shown.caption);
        EXPECT_EQ(test.bQuestion, shown.bYesShown);
        EXPECT_EQ(!test.bQuestion, shown.bOKShown);
        EXPECT_EQ(test.nDefault, shown.nDefault);
        ((test.nFlags & 0x10) != 0 ? nTallHeight : nShortHeight) = shown.nHeight;
    }
    EXPECT_GT(nTallHeight, nShortHeight + 50);
    // Each case pushed one answer; one left over would mean that a dialog did not open.
    EXPECT_EQ(0, AfxGetModalAnswerCount());
}

TEST_F(ErrorsAndWarnings, TheLinesAndTheCountLine)
{
    Shown shown;
    // The empty entry gives no line. W and E turn into a word and a tab, while the star stays as
    // its own marker.
    const CStringArray entries = Entries({"WSire of Rex is female", "", "EDam of Bo is missing", "WTwo", "*Cut short"});
    ShowAndPress(&m_doc, entries, 0x14, IDOK, shown, "Run the repair to mend them.");
    const std::vector<std::string> lines = {"Warning:\tSire of Rex is female", "Error:\tDam of Bo is missing",
                                            "Warning:\tTwo", "*\tCut short"};
    EXPECT_EQ(lines, shown.lines);
    // Errors come before warnings, each with its own singular or plural, and the starred line is
    // not counted. The caller's message follows after a blank line.
    EXPECT_EQ("1 error, 2 warnings.\r\n\r\nRun the repair to mend them.", shown.count);

    Shown one;
    ShowAndPress(&m_doc, Entries({"EOnly one"}), 0x14, IDOK, one);
    // A kind with no findings is left out rather than given as zero.
    EXPECT_EQ("1 error.", one.count);
}

TEST_F(ErrorsAndWarnings, NothingIsShownWithoutAnErrorOrAWarning)
{
    // Empty strings, starred remarks and unknown first letters do not count as findings, so a list
    // of nothing else must return FALSE without opening a dialog. That is why no answer is pushed
    // here.
    for (const CStringArray& entries : {Entries({}), Entries({"", "*Too many", "?Odd"})})
        EXPECT_FALSE(ShowErrorsAndWarnings(&m_doc, "", 0, entries, 0, nullptr, nullptr));
    EXPECT_EQ(0, AfxGetModalAnswerCount());
}

TEST_F(ErrorsAndWarnings, CopyLinesUpTheColumnsAndPrintWritesThem)
{
    const CStringArray lines = Entries({"Error:\tDam missing", "Warning:\tSire female", "*\tCut", "Long marker:\tx"});
    // The text starts at column 11 in each line: "Error:" gets five spaces, "Warning:" three and
    // "*" ten. A marker of 12 characters is too long for that and keeps its tab. Line breaks stand
    // between lines, with none after the last.
    EXPECT_STREQ("Error:     Dam missing\r\nWarning:   Sire female\r\n*          Cut\r\nLong marker:\tx",
                 ErrorsAndWarningsText(lines));

    CString strClipboard;
    QImage picture;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        // Gives the dialog time to paint before its picture is taken.
        PumpEventsFor(50);
        picture = GrabPicture(*pDlg, "errors_and_warnings");
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ERRORS_COPY, BN_CLICKED), 0);
        // Read while the dialog is still open, so the text must be on the clipboard as soon as the
        // Copy command has been handled.
        GetClipboardText(strClipboard);
        EXPECT_TRUE(PressKey("Database Inconsistencies", Qt::Key_P, Qt::AltModifier));
        PumpEventsFor(100);
        // Copy and Print leave the dialog open, so the answer has to end it.
        return IDOK;
    });
    ShowErrorsAndWarnings(&m_doc, "Database Inconsistencies", 718,
                          Entries({"EDam of Bo is missing", "WSire of Rex is female"}), 0x14, nullptr, nullptr);
    EXPECT_STREQ("Error:     Dam of Bo is missing\r\nWarning:   Sire of Rex is female", strClipboard);
    ASSERT_FALSE(picture.isNull());
    // Enough dark pixels in the upper half show that the list drew its text rather than an empty
    // box.
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height() / 2)), 200);
    QProcess tool;
    // The "-" sends the extracted text to standard output. If the tool cannot be started the text
    // is empty and the checks below fail.
    tool.start("pdftotext", {QString::fromStdString(g_strErrorsPdfPath), "-"});
    tool.waitForFinished(30000);
    const std::string printed = tool.readAllStandardOutput().toStdString();
    EXPECT_NE(std::string::npos, printed.find("Dam of Bo is missing")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Database Inconsistencies")) << printed;
}

TEST_F(ErrorsAndWarnings, TheOutputLayerShowsTheDatabasesRepairsInTheList)
{
    // InstallOutputLayerWithTerms in SetUpTestSuite has to have run, or the call below would not
    // reach the dialog under test.
    ASSERT_TRUE(IsDocumentOutputLayerInstalled());
    Shown shown;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        CString strText;
        pDlg->GetWindowText(strText);
        shown.caption = strText.GetString();
        shown.bOKShown = pDlg->GetDlgItem(IDOK)->IsWindowVisible();
        return IDOK;
    });
    // TRUE comes back here after OK, unlike the direct call with the OK form, which answers FALSE
    // in the table above.
    EXPECT_TRUE(
        GetDocumentOutputLayer().ShowErrorsAndWarnings(&m_doc, "Database Repairs", 717, Entries({"WIndex rebuilt"})));
    EXPECT_EQ("Database Repairs", shown.caption);
    EXPECT_TRUE(shown.bOKShown) << "the OK form, whatever was found";
}

// A warning wider than the list is not cut at its right edge: the list scrolls across
// the width of its longest line.
TEST_F(ErrorsAndWarnings, TheListScrollsAcrossItsLongestLine)
{
    const char* pszLong = "WIndividual @I1282@ (line 1468) has the same name as individual @I1314@, 'William Willis': "
                          "it was imported as a record of its own, and the two can be merged by hand later";
    int nExtent = 0;
    int nWidest = 0;
    int nListWidth = 0;
    QImage picture;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        CWnd* pList = pDlg->GetDlgItem(IDC_ERRORS_LIST);
        // The width in pixels across which the list box can scroll.
        nExtent = int(pList->SendMessage(LB_GETHORIZONTALEXTENT));
        CRect rcList;
        pList->GetClientRect(&rcList);
        nListWidth = rcList.Width();
        CDC* pDC = pList->GetDC();
        // A fresh DC has the system font selected, and measuring with that would give a width the
        // list never draws. The old font goes back before the DC is released.
        CFont* pOld = pDC->SelectObject(pList->GetFont());
        // Skips the kind letter, which the list replaces with the word. A space stands in for the
        // tab, so this is a lower bound for the drawn line and the extent may be larger.
        nWidest = pDC->GetTextExtent(CString("Warning: ") + (pszLong + 1)).cx;
        pDC->SelectObject(pOld);
        pList->ReleaseDC(pDC);
        PumpEventsFor(50);
        picture = GrabPicture(*pDlg, "errors_and_warnings_long_lines");
        return IDOK;
    });
    ShowErrorsAndWarnings(&m_doc, "GEDCOM Import", 0, Entries({"WShort", pszLong, pszLong}), 0x14, nullptr, nullptr);
    // A condition for the next check to mean anything: a line that fits would need no scrolling.
    EXPECT_GT(nWidest, nListWidth) << "the line is wider than the list";
    EXPECT_GE(nExtent, nWidest) << "the list scrolls to the end of the line";
    ASSERT_FALSE(picture.isNull());
}

} // namespace
