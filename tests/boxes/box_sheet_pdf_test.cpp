// A box edited through its properties sheet and the form printed to the "PDF
// file" printer: the box's words come out where the sheet moved it, inside
// the frame the sheet gave it.
#include "boxes/box_general_page.h"
#include "boxes/frame_page_ctrls.h"
#include "boxes/frame_styles.h"
#include "tests/boxes/box_page_fixture.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/forms/form_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace {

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
    const double offset = PrintFormToPdf(form, pdf);
    const double top = PdfWordTop(pdf, "Certificate");
    ASSERT_GE(top, 0) << "the title is not printed";
    // three inches down now (it was one), inside the double line's band
    EXPECT_NEAR(3 * 72 + 0.08 * 72, top - offset, 10);
}

} // namespace
