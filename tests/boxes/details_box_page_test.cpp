// The details box's "Details" page driven as a user would: Box Properties
// opens on it; "Use custom style" seeds the custom text from the generated
// text and the Change button then edits that text, refusing an empty one;
// Reset goes back to the kind's standard details; OK gives the box what the
// page shows, Cancel nothing; the edited box prints its new text.
#include "boxes/details_box.h"
#include "boxes/details_box_page.h"
#include "boxes/style_config_info.h"
#include "boxes/style_option_presets.h"
#include "boxes/text_area_dlg.h"
#include "forms/doc_form.h"
#include "tests/boxes/box_page_fixture.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace {

class DetailsBoxPageTest : public BoxPageFixture<CDetailsBox, CDetailsBoxPage> {
protected:
    void SetUp() override
    {
        PlaceBox(new CDetailsBox(DETAILS_KIND_HEADING), 6, 2);
        MakeKindDefaultDetailsOptions(DETAILS_KIND_HEADING, m_pBox->m_details.m_styleOptions);
    }
};

TEST_F(DetailsBoxPageTest, OpensOnThePageWithTheOptionsDescribed)
{
    CString tab, description, change;
    std::string repeated;
    std::vector<int> walk;
    BOOL areaChoice = FALSE;
    BOOL changed = Edit([&](CWnd* sheet, CDetailsBoxPage* page) {
        tab = page->GetTabText();
        description = ItemText(page, IDC_DETAILS_DESCRIPTION);
        change = ItemText(page, IDC_DETAILS_CHANGE);
        areaChoice = page->m_styleButton.m_bAreaChoice;
        KeepPicture(page, "details-box-page");
        repeated = RepeatedMnemonics(page);
        walk = TabWalk(page, IDC_DETAILS_CHANGE, 3);
        return PressOk(sheet);
    });
    EXPECT_FALSE(changed);
    EXPECT_STREQ("Details", tab);
    EXPECT_STREQ(GetDetailsStyleConfig().DescribeOptions(m_pBox->m_details.m_styleOptions), description);
    EXPECT_FALSE(description.IsEmpty());
    EXPECT_STREQ("&Change", change);
    EXPECT_TRUE(areaChoice) << "a heading places its details by area";
    EXPECT_EQ("", repeated);
    EXPECT_EQ((std::vector<int>{IDC_DETAILS_CHANGE, IDC_DETAILS_CUSTOM, IDC_DETAILS_RESET}), walk);
}

TEST_F(DetailsBoxPageTest, CustomStyleStartsFromTheGeneratedTextAndOkKeepsIt)
{
    CString description;
    BOOL changed = Edit([&](CWnd* sheet, CDetailsBoxPage* page) {
        Press(page, IDC_DETAILS_CUSTOM);
        description = ItemText(page, IDC_DETAILS_DESCRIPTION);
        KeepPicture(page, "details-box-page-custom");
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_STREQ("Custom", description);
    EXPECT_NE(0, m_pBox->m_details.m_bCustomText);
    CTextArea generated;
    BuildDefaultDetailsText(generated, DETAILS_KIND_HEADING, m_pBox->m_details.m_styleOptions);
    EXPECT_FALSE(generated.IsEmpty());
    EXPECT_TRUE(generated.IsEqual(m_pBox->m_details.m_customText));

    // Turned off again, the options show and the custom text is kept unshown.
    changed = Edit([&](CWnd* sheet, CDetailsBoxPage* page) {
        EXPECT_TRUE(page->IsDlgButtonChecked(IDC_DETAILS_CUSTOM));
        Press(page, IDC_DETAILS_CUSTOM);
        description = ItemText(page, IDC_DETAILS_DESCRIPTION);
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(0, m_pBox->m_details.m_bCustomText);
    EXPECT_STRNE("Custom", description);
    EXPECT_TRUE(generated.IsEqual(m_pBox->m_details.m_customText));
}

TEST_F(DetailsBoxPageTest, AnEmptyCustomTextIsRefusedAndTheEditedTextIsPrinted)
{
    m_pBox->m_details.m_bCustomText = 1;
    m_pBox->m_details.m_customText.m_astrTexts[0] = "Old text";
    int opened = 0;
    CString seenSecond;
    BOOL warned = FALSE;
    AfxPushModalAnswer("This does not make sense!", [&](CWnd*) {
        warned = TRUE;
        return IDOK;
    });
    BOOL changed = Edit([&](CWnd* sheet, CDetailsBoxPage* page) {
        EXPECT_STREQ("Custom", ItemText(page, IDC_DETAILS_DESCRIPTION));
        AfxPushModalAnswer("Custom Text", [&](CWnd* dialog) {
            ++opened;
            dialog->SetDlgItemText(TEXT_AREA_TEXT_IDS[0], "");
            return PressOk(dialog);
        });
        AfxPushModalAnswer("Custom Text", [&](CWnd* dialog) {
            ++opened;
            seenSecond = ItemText(dialog, TEXT_AREA_TEXT_IDS[0]);
            dialog->SetDlgItemText(TEXT_AREA_TEXT_IDS[0], "");
            dialog->SetDlgItemText(TEXT_AREA_TEXT_IDS[8], "Bred at Wendover");
            return PressOk(dialog);
        });
        Press(page, IDC_DETAILS_CHANGE);
        return PressOk(sheet);
    });
    EXPECT_EQ(2, opened);
    EXPECT_TRUE(warned);
    EXPECT_STREQ("Old text", seenSecond) << "the dialog opens again on the page's text";
    EXPECT_TRUE(changed);
    EXPECT_TRUE(m_pBox->m_details.m_customText.m_astrTexts[0].IsEmpty());
    EXPECT_STREQ("Bred at Wendover", m_pBox->m_details.m_customText.m_astrTexts[8]);

    QTemporaryDir folder;
    const std::string pdf = folder.filePath("details.pdf").toStdString();
    PrintFormToPdf(m_form, pdf);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Bred at Wendover"), std::string::npos) << text;
    EXPECT_EQ(text.find("Old text"), std::string::npos) << text;
}

TEST_F(DetailsBoxPageTest, ResetGivesTheKindsStandardDetailsAndCancelNothing)
{
    m_pBox->m_details.m_styleOptions.Clear();
    m_pBox->m_details.m_bCustomText = 1;
    m_pBox->m_details.m_customText.m_astrTexts[0] = "Kept";
    const CDetailsBoxData before = m_pBox->m_details;
    BOOL changed = Edit([&](CWnd*, CDetailsBoxPage* page) {
        Press(page, IDC_DETAILS_RESET);
        EXPECT_FALSE(page->IsDlgButtonChecked(IDC_DETAILS_CUSTOM));
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    EXPECT_TRUE(before.IsEqual(m_pBox->m_details));

    CString description;
    changed = Edit([&](CWnd* sheet, CDetailsBoxPage* page) {
        Press(page, IDC_DETAILS_RESET);
        description = ItemText(page, IDC_DETAILS_DESCRIPTION);
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(0, m_pBox->m_details.m_bCustomText);
    CStyleOptions standard;
    MakeKindDefaultDetailsOptions(DETAILS_KIND_HEADING, standard);
    EXPECT_TRUE(standard == m_pBox->m_details.m_styleOptions);
    EXPECT_STREQ(GetDetailsStyleConfig().DescribeOptions(standard), description);
    EXPECT_STREQ("Kept", m_pBox->m_details.m_customText.m_astrTexts[0]) << "the custom text stays";
}

// The Change button's face as the page shows it, inside its frame.
QImage ChangeButtonFace(CWnd* page, const std::string& name)
{
    const QImage shown = GrabPicture(*page, name);
    CRect pageRect, button;
    page->GetWindowRect(&pageRect);
    page->GetDlgItem(IDC_DETAILS_CHANGE)->GetWindowRect(&button);
    button.OffsetRect(-pageRect.left, -pageRect.top);
    return shown.copy(QRect(button.left + 2, button.top + 2, button.Width() - 4, button.Height() - 4));
}

// The Change button shows the style picture while the details are generated and the
// other picture while the text is custom, and turns back with the check box.
TEST_F(DetailsBoxPageTest, TheChangeButtonShowsTheModesPicture)
{
    Edit([&](CWnd*, CDetailsBoxPage* page) {
        const QImage generated = ChangeButtonFace(page, "details-box-page-generated-button");
        Press(page, IDC_DETAILS_CUSTOM);
        const QImage custom = ChangeButtonFace(page, "details-box-page-custom-button");
        Press(page, IDC_DETAILS_CUSTOM);
        const QImage generatedAgain = ChangeButtonFace(page, "details-box-page-generated-again-button");
        EXPECT_TRUE(ShowsCommandImage(generated, 0));
        EXPECT_FALSE(ShowsCommandImage(generated, 1));
        EXPECT_TRUE(ShowsCommandImage(custom, 1)) << "the custom picture";
        EXPECT_FALSE(ShowsCommandImage(custom, 0));
        EXPECT_TRUE(generated == generatedAgain);
        return IDCANCEL;
    });
}

TEST_F(DetailsBoxPageTest, InGeneratedModeChangeOpensTheStyleOptions)
{
    BOOL opened = FALSE;
    Edit([&](CWnd*, CDetailsBoxPage* page) {
        AfxPushModalAnswer("Style Options", [&](CWnd*) {
            opened = TRUE;
            return IDCANCEL;
        });
        Press(page, IDC_DETAILS_CHANGE);
        return IDCANCEL;
    });
    EXPECT_TRUE(opened);
}

} // namespace
