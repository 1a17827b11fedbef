// A box edited through its properties sheet and the form printed to the "PDF
// file" printer: the box's words come out where the sheet moved it, inside
// the frame the sheet gave it.
#include "boxes/box_general_page.h"
#include "boxes/frame_page_ctrls.h"
#include "boxes/frame_styles.h"
#include "platform/gui/dc.h"
#include "platform/gui/printers.h"
#include "tests/fields/dialog_test_util.h"
#include "tests/forms/form_test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>

namespace {

// The top of the first word in the PDF, in points; -1 when it is not there.
double WordTop(const std::string& pdf, const char* word)
{
    QProcess tool;
    tool.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    tool.waitForFinished(30000);
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    const QRegularExpression pattern(QString(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">%1</word>)re")
                                         .arg(QRegularExpression::escape(word)));
    const auto found = pattern.match(html);
    return found.hasMatch() ? found.captured(1).toDouble() : -1;
}

// The form printed on one page of the PDF printer; the page's top offset in points.
double PrintForm(CDocForm& form, const std::string& pdf)
{
    CDC dc;
    EXPECT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    const CRect page(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    form.PrepareForRecord(nullptr, 0x100000);
    EXPECT_TRUE(form.Layout(nullptr, &dc, page.Width(), page.Height(), FALSE));
    DOCINFO info{sizeof(DOCINFO), "Form", pdf.c_str(), nullptr, 0};
    EXPECT_GT(dc.StartDoc(&info), 0);
    EXPECT_GT(dc.StartPage(), 0);
    for (int i = 0; i < form.GetBoxCount(); ++i) {
        CBox* box = form.GetBox(i);
        box->DrawBackgroundAndFrame(nullptr, &dc, 0, 0, box->m_rect, page, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0,
                                    box->m_rect);
    }
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    return dc.GetDeviceCaps(PHYSICALOFFSETY) * 72.0 / dpi;
}

TEST(BoxSheetPdf, TheSheetsNewPlaceAndFrameArePrinted)
{
    AfxClearModalAnswers();
    CDocForm form;
    form.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "Certificate"));
    CStringArray names;
    names.Add("Title");
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(form.GetBox(0)->m_data.m_nId));
    AfxPushModalAnswer("Title Box Properties", [](CWnd* sheetWnd) {
        auto* sheet = static_cast<CPropertySheet*>(sheetWnd);
        sheet->SetActivePage(1);
        CWnd* border = sheet->GetActivePage();
        Press(border, IDC_FRAME_STANDARD);
        auto* styles = static_cast<CComboBox*>(border->GetDlgItem(IDC_FRAME_STANDARD_LIST));
        styles->SetCurSel(styles->FindStringExact(-1, "Frame - Double Line"));
        border->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FRAME_STANDARD_LIST, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(styles->GetSafeHwnd()));
        sheet->SetActivePage(0);
        sheet->GetActivePage()->SetDlgItemText(IDC_BOX_VPOS_AMOUNT, "3");
        return PressOk(sheetWnd);
    });
    ASSERT_TRUE(
        form.GetBox(0)->EditProperties(&form, nullptr, 0x100000, nullptr, "Form", form.SaveToString(), names, ids));
    EXPECT_TRUE(form.GetBox(0)->m_data.m_frame.IsEqual(*FindFrameStyle("Frame - Double Line")));

    QTemporaryDir folder;
    const std::string pdf = folder.filePath("edited.pdf").toStdString();
    const double offset = PrintForm(form, pdf);
    const double top = WordTop(pdf, "Certificate");
    ASSERT_GE(top, 0) << "the title is not printed";
    // three inches down now (it was one), inside the double line's band
    EXPECT_NEAR(3 * 72 + 0.08 * 72, top - offset, 10);
}

} // namespace
