// Framed text boxes printed to the "PDF file" printer: the page read back as
// text (pdftotext) and as a picture (pdftoppm) shows the boxes' texts and
// their frames where the layout put them.
#include "boxes/frame_styles.h"
#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"

#include "box_test_support.h"
#include "platform/gui/printers.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A tool that fails to start or to finish in 30 seconds raises no error here; it shows as missing
// output, which the checks on the text or the picture then catch.
std::string RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput().toStdString();
}

TEST(BoxPdf, FramedBoxesPrintWhereTheyWereLaidOut)
{
    QTemporaryDir folder;
    const std::string pdf = folder.filePath("boxes.pdf").toStdString();
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    ASSERT_GT(dpi, 0);
    // The form takes a single resolution for both directions, and the pixel sums further down
    // divide by it for x as well as y.
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), dpi);
    // The margin is half an inch. With the title's own offset of 0.5 in, its corner lies 1 inch
    // from the corner of the printable area.
    TestBoxForm form(dpi, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES), dpi / 2);

    auto* title = form.Add(new CSimpleTextBox("Title"), 1);
    title->m_data.m_horzPos.LoadFromString("p0:aa0.5 in");
    title->m_data.m_vertPos.LoadFromString("p0:aa0.5 in");
    title->m_data.m_width.SetFixed(BoxInches(5));
    title->m_data.m_height.SetFixed(BoxInches(1));
    title->m_data.m_frame = *FindFrameStyle("Frame - Double Line");
    title->m_textData.m_strText = "{h+40%}Pedigree Certificate";
    title->m_textData.m_nAnchor = 0;

    auto* notes = form.Add(new CTextBox, 2);
    // The notes share the title's left edge and start half an inch below it: 1 + 1 + 0.5 = 2.5
    // inches down, ending at 4.5.
    notes->m_data.m_horzPos.LoadFromString("L1:ap0%");
    notes->m_data.m_vertPos.LoadFromString("U1:aa0.5 in");
    notes->m_data.m_width.SetFixed(BoxInches(5));
    notes->m_data.m_height.SetFixed(BoxInches(2));
    notes->m_data.m_frame = *FindFrameStyle("Frame - Ribbons Top And Bottom");
    notes->m_data.m_crBackColour = RGB(255, 255, 0);
    notes->m_textData.m_textArea.m_astrTexts[0] = "Bred by Wendover Kennels";
    notes->m_textData.m_textArea.m_astrTexts[8] = "Sire: Dralec Sovereign";

    // Each box is prepared before Solve, with no record and no register, so that its texts are set
    // up by the time the layout and the measuring need them.
    for (auto& box : form.m_boxes)
        box->PrepareForRecord(nullptr, BOX_NO_RECORD);
    ASSERT_TRUE(form.Solve(nullptr, &dc));
    // The insets and the content are worked out after Solve because they depend on m_cx: the text
    // is measured at the width left between the left and right sides of the frame, the width it is
    // drawn in.
    for (auto& box : form.m_boxes) {
        box->m_frameInsets = box->m_data.m_frame.GetInsets(dpi, dpi);
        box->MeasureContent(nullptr, &form, &dc, box->m_cx - box->m_frameInsets.left - box->m_frameInsets.right, -1, -1,
                            -1);
    }
    DOCINFO info{sizeof(DOCINFO), "Boxes", pdf.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    for (auto& box : form.m_boxes)
        box->DrawBackgroundAndFrame(nullptr, &dc, 0, 0, box->m_rect, page, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0,
                                    box->m_rect);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    const std::string text = RunTool("pdftotext", {QString::fromStdString(pdf), "-"});
    EXPECT_NE(text.find("Pedigree Certificate"), std::string::npos) << text;
    EXPECT_NE(text.find("Bred by Wendover Kennels"), std::string::npos) << text;
    EXPECT_NE(text.find("Sire: Dralec Sovereign"), std::string::npos) << text;

    const std::string png = PicturePath("boxes-printed");
    // With -singlefile, pdftoppm adds no page number to the name, so the picture is exactly the
    // given path plus ".png". At -r 100, one inch is 100 pixels.
    RunTool("pdftoppm", {"-r", "100", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(png)});
    QImage picture(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(picture.isNull());
    // the title's double line: 1 inch from the printable area's corner, at
    // 100 dpi
    const int left = 100 + dc.GetDeviceCaps(PHYSICALOFFSETX) * 100 / dpi;
    // The probe stands at the middle of the title's 500 pixel wide top edge, clear of the corners.
    // The printer's offset is turned into pixels: 150 units at 600 dpi are 25.
    const int x = left + 250, top = 100 + dc.GetDeviceCaps(PHYSICALOFFSETY) * 100 / dpi;
    auto dark = [&](int px, int py) { return qGray(picture.pixel(px, py)) < 128; };
    // Two neighbouring rows are tried, since rounding to 100 dpi can shift a thin line by a pixel.
    EXPECT_TRUE(dark(x, top) || dark(x, top + 1)) << "outer line";
    EXPECT_FALSE(dark(x, top + 4)) << "the white gap";
    EXPECT_TRUE(dark(x, top + 7) || dark(x, top + 8)) << "inner line";
    // the notes' yellow background inside the ribbons, 2.5 in down
    const QRgb inside = picture.pixel(left + 50, top + 250);
    // Yellow means strong red and green with little blue; the loose limits leave room for colour
    // changes in rendering.
    EXPECT_GT(qRed(inside), 200);
    EXPECT_GT(qGreen(inside), 200);
    EXPECT_LT(qBlue(inside), 80);
    // ribbon pictures along its top, none above the box
    EXPECT_GT(InkPixels(picture, QRect(left, top + 150, 500, 30), qRgb(255, 255, 255)), 500);
    // The title ends at top + 100 and the notes begin at top + 150. The strip from 105 to 145
    // keeps 5 pixels away from both, so a ribbon drawn outside its box would leave ink here.
    EXPECT_EQ(InkPixels(picture, QRect(left, top + 105, 500, 40), qRgb(255, 255, 255)), 0);
}

} // namespace
