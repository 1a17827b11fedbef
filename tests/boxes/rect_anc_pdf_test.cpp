// Pedigree charts of 4, 5 and 8 generations of a pedigree with an inbred
// mating printed to the "PDF file" printer: every ancestor's name is read
// back (pdftotext -bbox) inside the cell the layout gave it, whole, and the
// repeated ancestors carry their highlight in the page's picture (pdftoppm).
#include "boxes/rect_anc_box.h"

#include "platform/gui/dc.h"
#include "platform/gui/devmode.h"
#include "platform/gui/printers.h"
#include "rect_anc_test_pedigree.h"
#include "render/output_layer.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// The parameter is the number of generations. The set-up is static and runs once for the whole
// suite, before its first chart.
class RectAncPdf : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
};

TEST_P(RectAncPdf, EveryAncestorIsPrintedInItsCell)
{
    const int generations = GetParam();
    std::unique_ptr<CKnDoc> doc = NewDatabase();
    RectAncSamplePedigree pedigree = AddRectAncSamplePedigree(*doc, generations);
    CReg* animals = &doc->GetAnimals();

    // 4 and 5 generations on A4 landscape, 8 on A3 upright
    std::vector<BYTE> settings(kDevModeFullSize);
    char printer[] = PDF_PRINTER_NAME;
    auto* mode = reinterpret_cast<DEVMODE*>(settings.data());
    // Fetches the printer's defaults first, so only the paper or the orientation has to be
    // changed. The dmFields bit marks the changed member as set.
    ASSERT_EQ(DocumentProperties(nullptr, nullptr, printer, mode, nullptr, DM_OUT_BUFFER), IDOK);
    if (generations == 8) {
        mode->dmPaperSize = DMPAPER_A3;
        mode->dmFields |= DM_PAPERSIZE;
    } else {
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        mode->dmFields |= DM_ORIENTATION;
    }
    // Has to follow the last change to the settings and come before CreateDC takes them.
    SealDevMode(mode);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, mode));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    // Leaves half an inch free on each side of the printable area: dpi / 2 pixels are half an inch
    // at any resolution.
    const CRect chart(dpi / 2, dpi / 2, dc.GetDeviceCaps(HORZRES) - dpi / 2, dc.GetDeviceCaps(VERTRES) - dpi / 2);

    CRectAncBox box;
    box.m_settings.m_nGenerations = generations;
    box.m_settings.SetDefaultWidths();
    box.m_settings.ApplyDefaultStyles(2);
    // Gender colours are switched on so that the last check can show the highlighting setting them
    // aside.
    box.m_settings.m_bGenderCoded = 1;
    box.m_nUnitsPerInchX = box.m_nUnitsPerInchY = dpi;
    box.PrepareForRecord(animals, pedigree.subject);
    box.SetOutputOption(animals, "AncHighlight", RECT_ANC_HIGHLIGHT_REPEAT);
    // Measuring fills m_measureLayout and Draw fills m_drawLayout. The checks below take their
    // cells from the drawn one, since that is what the page shows.
    box.MeasureContent(animals, nullptr, &dc, chart.Width(), chart.Height(), -1, 0);
    ASSERT_TRUE(box.m_measureLayout.m_bValid);

    QTemporaryDir folder;
    const QString pdf = folder.filePath("chart.pdf");
    const std::string pdfPath = pdf.toStdString();
    // Naming an output file sends the print there. The structure keeps only the pointer, so
    // pdfPath has to outlive the print job.
    DOCINFO info{sizeof(DOCINFO), "Pedigree", pdfPath.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    box.Draw(animals, &dc, 0, 0, chart, chart, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0, chart);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    ASSERT_TRUE(box.m_drawLayout.m_bValid);

    // device pixels to the page's points
    const double offsetX =
        chart.left + (chart.Width() - box.m_drawLayout.m_nResultWidth) / 2 + dc.GetDeviceCaps(PHYSICALOFFSETX);
    // The cell rectangles count from the chart's own corner. Added to them are the margin, half of
    // the height left over because the chart is centred, and the unprintable strip, since the
    // device counts from the printable area and the PDF from the paper's edge.
    const double offsetY =
        chart.top + (chart.Height() - box.m_drawLayout.m_nResultHeight) / 2 + dc.GetDeviceCaps(PHYSICALOFFSETY);
    auto points = [&](double pixels) { return pixels * 72.0 / dpi; };
    const std::vector<CPdfWord> words = ReadPdfWords(pdfPath);
    ASSERT_FALSE(words.empty());
    const double slack = 0.75; // points: the glyph boxes' rounding
    int cellsChecked = 0;
    for (int cell = 0; cell < box.m_drawLayout.GetCellCount(); ++cell) {
        // The sample pedigree is keyed by short paths, so FatherMother is looked up as FM.
        CString path = box.m_drawLayout.GetCellPath(cell);
        path.Replace("Father", "F");
        path.Replace("Mother", "M");
        const std::string name = pedigree.names[static_cast<const char*>(path)];
        ASSERT_FALSE(name.empty()) << static_cast<const char*>(path);
        const CRect& rect = box.m_drawLayout.m_cellRects[static_cast<size_t>(cell)];
        const double left = points(offsetX + rect.left), right = points(offsetX + rect.right);
        const double top = points(offsetY + rect.top), bottom = points(offsetY + rect.bottom);
        // Counts the words whose middle lies in this cell. A repeated ancestor's name stands in
        // several cells, and its other copies are passed over here and counted in their own. The
        // whole text must match, so the sample names have to be single words and a shortened name
        // is not found.
        int found = 0;
        for (const CPdfWord& word : words) {
            if (word.text != name)
                continue;
            const double middleX = (word.left + word.right) / 2, middleY = (word.top + word.bottom) / 2;
            if (middleX < left || middleX > right || middleY < top || middleY > bottom)
                continue;
            ++found;
            EXPECT_GE(word.left, left - slack) << name << " clipped at the left";
            EXPECT_LE(word.right, right + slack) << name << " clipped at the right";
            EXPECT_GE(word.top, top - slack) << name << " clipped at the top";
            EXPECT_LE(word.bottom, bottom + slack) << name << " clipped at the bottom";
        }
        EXPECT_EQ(found, 1) << generations << "G cell " << cell << " " << name;
        ++cellsChecked;
    }
    // Guards against a loop that checked too few cells: 30, 62 and 510 are due for 4, 5 and 8
    // generations.
    EXPECT_EQ(cellsChecked, (1 << (generations + 1)) - 2);

    // the picture: the shared grandsire highlighted in both of his cells
    const std::string png = PicturePath("rect-anc-" + std::to_string(generations) + "g");
    QProcess render;
    // With -singlefile the tool adds only .png to the given name, without a page number. The 100
    // dots per inch are the factor used below to turn device pixels into picture pixels.
    render.start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, QString::fromStdString(png)});
    render.waitForFinished(60000);
    QImage picture(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(picture.isNull());
    COLORREF fill = 0, stripe = 0;
    ASSERT_TRUE(CRectAncBox::GetHighlightColours(box.m_repeatNumbers.at(pedigree.records["DogFF"]), fill, stripe));
    // Cells 2 and 4 are FatherFather and MotherFather, the two places of the same dog.
    for (int cell : {2, 4}) {
        const CRect& rect = box.m_drawLayout.m_cellRects[static_cast<size_t>(cell)];
        // Samples 3 picture pixels in from the top right corner, to land inside the cell and not
        // on its edge.
        const QRgb pixel = picture.pixel(static_cast<int>((offsetX + rect.right) * 100 / dpi) - 3,
                                         static_cast<int>((offsetY + rect.top) * 100 / dpi) + 3);
        // the fill, or a stripe drawn over it
        auto near = [&](COLORREF colour) {
            // RECT_ANC_NO_FILL is ruled out first because it is a marker and not a colour to
            // compare. The leeway of 8 per channel allows for small shifts in rendering.
            return colour != RECT_ANC_NO_FILL && std::abs(qRed(pixel) - int(GetRValue(colour))) <= 8 &&
                   std::abs(qGreen(pixel) - int(GetGValue(colour))) <= 8 &&
                   std::abs(qBlue(pixel) - int(GetBValue(colour))) <= 8;
        };
        EXPECT_TRUE(near(fill) || near(stripe)) << cell << " " << std::hex << pixel;
    }
    // the sire is not repeated: no background under highlighting
    const CRect& sire = box.m_drawLayout.m_cellRects[0];
    const QRgb plain = picture.pixel(static_cast<int>((offsetX + sire.right) * 100 / dpi) - 3,
                                     static_cast<int>((offsetY + sire.top) * 100 / dpi) + 3);
    // The male colour RGB(125, 158, 192) would give a grey of 151, so a value above 240 means the
    // cell was left unfilled.
    EXPECT_GT(qGray(plain), 240);
}

// The test picks A3 for 8 only, so any count added here is printed on A4 landscape.
INSTANTIATE_TEST_SUITE_P(Generations, RectAncPdf, ::testing::Values(4, 5, 8));

} // namespace
