// A form of a few text boxes realized for an animal on the "PDF file" printer: prepared
// for the record, laid out for the printer's page and drawn; pdftotext finds the
// record's words, the field codes' values and the date of printing where the layout put
// the boxes.
#include "forms/doc_form.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"

#include "boxes/text_box.h"
#include "foundation/date_format.h"
#include "platform/gui/dc.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <string>

namespace {

// Each word pdftotext found, with its top left corner in points.
std::multimap<std::string, QPointF> PdfWordPositions(const std::string& path)
{
    QProcess tool;
    tool.start("pdftotext", {"-bbox", QString::fromStdString(path), "-"});
    tool.waitForFinished(30000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression pattern(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    std::multimap<std::string, QPointF> words;
    for (auto match = pattern.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        words.emplace(found.captured(3).toStdString(),
                      QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()));
    }
    return words;
}

class FormOnPdf : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void TearDown() override { SetRememberedPrintDate(CDate()); }
};

TEST_F(FormOnPdf, TheWordsComeBackWhereTheLayoutPutThem)
{
    auto pDoc = NewDatabase();
    const DWORD nSire = AddAnimal(*pDoc, "Dralec Sovereign", 1);
    const DWORD nRecord = AddAnimal(*pDoc, "Wendover Bramble", 0, nSire);
    CReg& animals = pDoc->GetAnimals();
    const CString savedFormat = g_strOutputDateFormat;
    g_strOutputDateFormat = "dd/mm/yyyy";
    SetRememberedPrintDate(CDate(2025, 3, 14));

    // a title box, a box tied below it with the father, and a footer from the bottom
    CDocForm form;
    const int title = form.AddBox(PlacedTextBox("Title", 1, 1, 5, 0.75, "Certificate of <Name>"));
    CSimpleTextBox* pParents = PlacedTextBox("Parents", 1, 0, 5, 1, "Sire: <Father>");
    TieTo(pParents->m_data.m_vertPos, BOXREL_AFTER_BOX, title);
    pParents->m_data.m_vertPos.m_spacing.SetFixed(CDecimal::FromDouble(1, 8));
    form.AddBox(pParents);
    CSimpleTextBox* pFooter = PlacedTextBox("Footer", 1, 1, 5, 0.5, "Printed on <$PrintDate>");
    pFooter->m_data.m_vertPos.m_nRelation = BOXREL_FROM_FAR_MARGIN;
    form.AddBox(pFooter);
    CDocForm read; // as a stored form comes back
    ASSERT_TRUE(read.LoadFromString(form.SaveToString()));

    QTemporaryDir folder;
    const std::string pdf = folder.filePath("form.pdf").toStdString();
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    read.PrepareForRecord(&animals, nRecord);
    ASSERT_TRUE(read.Layout(&animals, &dc, page.Width(), page.Height(), FALSE));
    EXPECT_EQ(1, read.m_nPageCount);
    DOCINFO info{sizeof(DOCINFO), "Form", pdf.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    for (int i = 0; i < read.GetBoxCount(); ++i) {
        CBox* pBox = read.GetBox(i);
        pBox->DrawBackgroundAndFrame(&animals, &dc, 0, 0, pBox->m_rect, page, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER,
                                     nRecord, pBox->m_rect);
    }
    read.DrawPageBorder(&dc, page, page);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    g_strOutputDateFormat = savedFormat;

    // the page's offset on the paper, in points
    const double offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX) * 72.0 / dpi;
    const double offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY) * 72.0 / dpi;
    const auto words = PdfWordPositions(pdf);
    auto at = [&](const char* word) {
        const auto found = words.find(word);
        return found != words.end() ? found->second - QPointF(offsetX, offsetY) : QPointF(-1000, -1000);
    };
    const struct {
        const char* word;
        double left, top; // inches of the box on the page
    } cases[] = {
        {"Certificate", 1, 1},
        {"Bramble", -1, 1},
        {"Sire:", 1, 2.75},
        {"Sovereign", -1, 2.75},
        {"Printed", 1, double(page.Height()) / dpi - 1.5},
        {"14/03/2025", -1, double(page.Height()) / dpi - 1.5},
    };
    for (const auto& c : cases) {
        const QPointF position = at(c.word);
        ASSERT_GT(position.x(), -1000) << c.word << " is not on the page";
        if (c.left >= 0) {
            EXPECT_NEAR(c.left * 72, position.x(), 6) << c.word;
        }
        // the first line of the box's text starts at its top
        EXPECT_NEAR(c.top * 72, position.y(), 8) << c.word;
    }
    EXPECT_GT(at("Bramble").x(), at("Certificate").x());
    EXPECT_EQ(words.end(), words.find("<Name>"));
}

} // namespace
