// The margin calibration dialog: the gaps it starts with, the driver's
// report in its text, the range of its edits, a printer that cannot be
// opened, and its test page on the "PDF file" printer (two black squares in
// the sheet's corners with the instructions between them, nothing else).
#include "render/printer_config.h"
#include "render/printer_data_cache.h"
#include "render/printer_margin_calibration_dlg.h"
#include "tests/render/render_test_support.h"
#include "tests/support/window_pictures.h"

#include "document/kn_doc.h"
#include "foundation/printer_names.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

std::string g_strTestPagePath;
CString TestPagePath(LPCTSTR) { return CString(g_strTestPagePath.c_str()); }

CDecimal Inches(double value) { return CDecimal::FromDouble(value, 8); }

class Calibration : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        g_strTestPagePath = m_folder.filePath("test-page.pdf").toStdString();
        AfxSetPdfOutputPathProvider(&TestPagePath);
        AfxClearModalAnswers();
        m_doc.NotifyLoaded();
    }
    void TearDown() override
    {
        AfxSetPdfOutputPathProvider(nullptr);
        AfxClearModalAnswers();
        FreeUnusedPrinterData();
    }
    // Runs the dialog on the configuration; `action` works it once it shows.
    int Run(CPrinterMarginCalibrationDlg& dialog, const CPrinterConfig& config,
            std::function<int(CPrinterMarginCalibrationDlg&)> action)
    {
        dialog.m_config = config;
        AfxPushModalAnswer("Calibrate Printer", [&](CWnd*) { return action(dialog); });
        return static_cast<int>(dialog.DoModal());
    }
    static CString Text(CWnd& wnd, int id)
    {
        CString text;
        wnd.GetDlgItemText(id, text);
        return text;
    }

    QTemporaryDir m_folder;
    CKnDoc m_doc;
};

TEST_F(Calibration, ANewCalibrationStartsWithTheDriversGaps)
{
    CPrinterConfig config = PdfPrinterConfig();
    config.m_strLabelPaperName = "Avery 5160";
    CPrinterMarginCalibrationDlg dialog(&m_doc, nullptr);
    CString report, top;
    ASSERT_EQ(IDOK, Run(dialog, config, [&](CPrinterMarginCalibrationDlg& d) {
                  report = Text(d, IDC_CALIBRATION_DRIVER_GAPS);
                  top = Text(d, IDC_CALIBRATION_TOP);
                  const QImage picture = GrabPicture(d, "calibrate-printer");
                  EXPECT_GT(InkPixels(picture, QRect(10, 10, picture.width() - 20, picture.height() / 3)), 500);
                  return IDOK;
              }));
    // the PDF printer reports no unprintable edges
    const CString zero = Inches(0).FormatMeasurement();
    EXPECT_STREQ("The printer driver software installed on your computer has reported that the unprintable gaps "
                 "should be as follows: left " +
                     zero + ", top " + zero + ", right " + zero + ", bottom " + zero + ".",
                 report);
    EXPECT_STREQ(zero, top);
    EXPECT_TRUE(dialog.m_config.m_bCalibrated);
    EXPECT_EQ(Inches(0), dialog.m_config.m_decLeftGap);
    // the test page reaches the sheet's edges: no margins, plain paper
    EXPECT_EQ(Inches(0), dialog.m_config.m_decTopMargin);
    EXPECT_TRUE(dialog.m_config.m_strLabelPaperName.IsEmpty());
}

TEST_F(Calibration, ACalibratedConfigurationKeepsItsGapsWhileTheDriversAreReported)
{
    CPrinterConfig config = PdfPrinterConfig();
    config.m_bCalibrated = TRUE;
    config.m_decTopGap = Inches(0.25);
    config.m_decLeftGap = Inches(0.125);
    config.m_decRightGap = Inches(0.5);
    config.m_decBottomGap = Inches(0.75);
    CPrinterMarginCalibrationDlg dialog(&m_doc, nullptr);
    CString report, top, left, right, bottom;
    ASSERT_EQ(IDOK, Run(dialog, config, [&](CPrinterMarginCalibrationDlg& d) {
                  report = Text(d, IDC_CALIBRATION_DRIVER_GAPS);
                  top = Text(d, IDC_CALIBRATION_TOP);
                  left = Text(d, IDC_CALIBRATION_LEFT);
                  right = Text(d, IDC_CALIBRATION_RIGHT);
                  bottom = Text(d, IDC_CALIBRATION_BOTTOM);
                  // the user measured other gaps
                  d.SetDlgItemText(IDC_CALIBRATION_TOP, "6 mm");
                  d.SetDlgItemText(IDC_CALIBRATION_RIGHT, "0.3");
                  d.SendMessage(WM_COMMAND, IDOK, 0);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_NE(-1, report.Find("left " + Inches(0).FormatMeasurement() + ", top")) << LPCTSTR(report);
    EXPECT_STREQ(Inches(0.25).FormatMeasurement(), top);
    EXPECT_STREQ(Inches(0.125).FormatMeasurement(), left);
    EXPECT_STREQ(Inches(0.5).FormatMeasurement(), right);
    EXPECT_STREQ(Inches(0.75).FormatMeasurement(), bottom);
    EXPECT_NEAR(6 / 25.4, dialog.m_config.m_decTopGap.ToDouble(), 1e-6);
    EXPECT_EQ(Inches(0.125), dialog.m_config.m_decLeftGap);
    EXPECT_NEAR(0.3, dialog.m_config.m_decRightGap.ToDouble(), 1e-6);
    EXPECT_EQ(Inches(0.75), dialog.m_config.m_decBottomGap);
}

TEST_F(Calibration, GapsAreLimitedToTenInches)
{
    CPrinterMarginCalibrationDlg dialog(&m_doc, nullptr);
    bool refused = false;
    ASSERT_EQ(IDCANCEL, Run(dialog, PdfPrinterConfig(), [&](CPrinterMarginCalibrationDlg& d) {
                  d.SetDlgItemText(IDC_CALIBRATION_LEFT, "11 in");
                  AfxPushModalAnswer("", [&](CWnd*) {
                      refused = true;
                      return IDOK;
                  });
                  d.SendMessage(WM_COMMAND, IDOK, 0);
                  EXPECT_TRUE(d.IsWindowVisible()) << "the dialog stays open";
                  return IDCANCEL;
              }));
    EXPECT_TRUE(refused);
}

TEST_F(Calibration, APrinterThatCannotBeOpenedEndsTheDialog)
{
    CPrinterConfig config = PdfPrinterConfig();
    config.m_strPrinterName = "Kennel Office Laser";
    // "Error initialising printer '<description>' - <the error>"
    AfxPushModalAnswer("printer 'Kennel Office Laser on FILE:, portrait, plain paper' - ", IDOK);
    CPrinterMarginCalibrationDlg dialog(&m_doc, nullptr);
    dialog.m_config = config;
    EXPECT_EQ(CALIBRATION_PRINTER_ERROR, dialog.DoModal());
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    // The box says it in words, with no term left in tildes.
    ASSERT_GT(AfxGetAnsweredModalTexts().GetSize(), 0);
    const std::string shown(AfxGetAnsweredModalTexts()[AfxGetAnsweredModalTexts().GetSize() - 1]);
    EXPECT_NE(std::string::npos, shown.find("Error initialising printer 'Kennel Office Laser")) << shown;
    EXPECT_EQ(std::string::npos, shown.find('~')) << shown;
    // The error is the unknown printer's, not a file name's.
    EXPECT_NE(std::string::npos, shown.find("The printer name is invalid.")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("file name")) << shown;
}

TEST_F(Calibration, TheTestPageHasTheSquaresAndTheInstructionsOnly)
{
    CPrinterMarginCalibrationDlg dialog(&m_doc, nullptr);
    Run(dialog, PdfPrinterConfig(), [&](CPrinterMarginCalibrationDlg&) {
        // Alt+P prints the test page
        EXPECT_TRUE(PressKey("Calibrate Printer", Qt::Key_P, Qt::AltModifier));
        PumpEventsFor(100);
        return IDCANCEL;
    });
    const std::string text = PdfText(g_strTestPagePath);
    size_t at = 0;
    for (const char* words : {"You should see two black rectangles", "unprintable parts of the page.", "Use a ruler",
                              "enter the values into Stirpex."}) {
        const size_t found = text.find(words, at);
        ASSERT_NE(std::string::npos, found) << words << " in " << text;
        at = found;
    }
    // no page number, date or header: no digits anywhere
    EXPECT_EQ(std::string::npos, text.find_first_of("0123456789")) << text;
    const std::string info = PdfInfo(g_strTestPagePath);
    EXPECT_NE(std::string::npos, info.find("Printer Calibration Test Page")) << info;
    EXPECT_NE(std::string::npos, info.find("Pages:           1\n")) << info;

    // the page as a picture at 20 dpi: an inch and a half of black in two corners
    const std::string png = PicturePath("calibration-test-page");
    QProcess render;
    render.start("pdftoppm", {"-r", "20", "-png", "-singlefile", QString::fromStdString(g_strTestPagePath),
                              QString::fromStdString(png)});
    ASSERT_TRUE(render.waitForFinished(30000));
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_LT(ColourDistance(page.pixel(2, 2), black), 40);
    EXPECT_LT(ColourDistance(page.pixel(27, 27), black), 40);
    EXPECT_LT(ColourDistance(page.pixel(page.width() - 3, page.height() - 3), black), 40);
    EXPECT_LT(ColourDistance(page.pixel(page.width() - 28, page.height() - 28), black), 40);
    EXPECT_GT(ColourDistance(page.pixel(33, 33), black), 200);
    EXPECT_GT(ColourDistance(page.pixel(page.width() - 3, 2), black), 200);
    EXPECT_GT(ColourDistance(page.pixel(2, page.height() - 3), black), 200);
}

} // namespace
