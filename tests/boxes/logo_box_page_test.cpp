// The logo box's "Logo" page driven as a user would: Box Properties opens on
// it; each choice enables only its own controls; a picture file must be
// named, and a missing one is kept only when the user says so; a decorative
// text is chosen from the list or in the browser and recognised again when
// the page reopens; the custom logo's text is given to the box on OK and
// printed.
#include "boxes/calligraphic_text_browser_dlg.h"
#include "boxes/image_thumbnails_wnd.h"
#include "boxes/logo_box.h"
#include "boxes/logo_box_page.h"
#include "forms/doc_form.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "tests/boxes/box_page_fixture.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/command_image_pixels.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace {

const int LOGO_RADIOS[] = {IDC_LOGO_DEFAULT, IDC_LOGO_PICTURE, IDC_LOGO_DECORATIVE, IDC_LOGO_CUSTOM};

void ChooseLogoItem(CWnd* page, UINT id, int index)
{
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
    ASSERT_NE(combo, nullptr) << id;
    combo->SetCurSel(index);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
}

int CheckedLogoRadio(CWnd* page)
{
    for (int radio : LOGO_RADIOS)
        if (page->IsDlgButtonChecked(radio) == BST_CHECKED)
            return radio;
    return 0;
}

class LogoBoxPageTest : public BoxPageFixture<CLogoBox, CLogoBoxPage> {
protected:
    void SetUp() override { PlaceBox(new CLogoBox, 5, 2); }
};

TEST_F(LogoBoxPageTest, EachChoiceEnablesOnlyItsOwnControls)
{
    const struct {
        int radio;
        BOOL file, list, custom;
    } cases[] = {
        {IDC_LOGO_PICTURE, TRUE, FALSE, FALSE},
        {IDC_LOGO_DECORATIVE, FALSE, TRUE, FALSE},
        {IDC_LOGO_CUSTOM, FALSE, FALSE, TRUE},
        {IDC_LOGO_DEFAULT, FALSE, FALSE, FALSE},
    };
    CString tab, firstItem, secondItem;
    int items = 0, checked = 0;
    std::string repeated;
    BOOL changed = Edit([&](CWnd* sheet, CLogoBoxPage* page) {
        tab = page->GetTabText();
        checked = CheckedLogoRadio(page);
        auto* list = static_cast<CComboBox*>(page->GetDlgItem(IDC_LOGO_DECORATIVE_LIST));
        items = list->GetCount();
        list->GetLBText(0, firstItem);
        if (items > 1)
            list->GetLBText(1, secondItem);
        EXPECT_FALSE(ItemEnabled(page, IDC_LOGO_FILE));
        EXPECT_FALSE(ItemEnabled(page, TEXT_AREA_TEXT_IDS[0]));
        KeepPicture(page, "logo-box-page");
        repeated = RepeatedMnemonics(page);
        for (const auto& c : cases) {
            Press(page, static_cast<UINT>(c.radio));
            EXPECT_EQ(c.radio, CheckedLogoRadio(page)) << c.radio;
            EXPECT_EQ(c.file, ItemEnabled(page, IDC_LOGO_FILE)) << c.radio;
            EXPECT_EQ(c.file, ItemEnabled(page, IDC_LOGO_FILE_BROWSE)) << c.radio;
            // a picture on the browse button, greyed while the file is not the choice
            EXPECT_TRUE(
                ButtonShowsCommandImage(*page, IDC_LOGO_FILE_BROWSE, 120, "logo-box-page-browse", c.file ? 0 : 1))
                << c.radio;
            EXPECT_EQ(c.list, ItemEnabled(page, IDC_LOGO_DECORATIVE_LIST)) << c.radio;
            EXPECT_EQ(c.list, ItemEnabled(page, IDC_LOGO_DECORATIVE_CHOOSE)) << c.radio;
            for (int cell = 0; cell < TEXT_AREA_CELLS; ++cell) {
                EXPECT_EQ(c.custom, ItemEnabled(page, TEXT_AREA_TEXT_IDS[cell])) << c.radio << cell;
                EXPECT_EQ(c.custom, ItemEnabled(page, TEXT_AREA_STYLE_IDS[cell])) << c.radio << cell;
            }
            if (c.radio == IDC_LOGO_CUSTOM)
                KeepPicture(page, "logo-box-page-custom");
        }
        return PressOk(sheet);
    });
    EXPECT_FALSE(changed);
    EXPECT_STREQ("Logo", tab);
    EXPECT_EQ(IDC_LOGO_DEFAULT, checked);
    CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
    int styles = 0;
    for (int i = 0; i < library.GetWordingCount(); ++i)
        styles += static_cast<int>(library.GetWording(i).m_styles.GetSize());
    ASSERT_GT(styles, 0);
    EXPECT_EQ(1 + styles, items);
    EXPECT_STREQ("None", firstItem);
    const CCalligraphicWording& first = library.GetWording(0);
    EXPECT_STREQ(first.m_strDisplayName + ", style '" + first.m_styles[0].Left(first.m_styles[0].GetLength() - 4) + "'",
                 secondItem);
    EXPECT_EQ("", repeated);
}

TEST_F(LogoBoxPageTest, APictureFileMustBeNamedAndAMissingOneKeptOnlyOnRequest)
{
    const CString missing = CombinePath(GetInstallFolder(), "NoSuchLogo.png");
    const struct {
        const char* typed;
        const char* message;
        int answer;
        BOOL kept;
    } cases[] = {
        {"", "Logo picture must be given", IDOK, FALSE},
        {missing, "does not exist.\n\nDo you wish to continue?", IDNO, FALSE},
        {missing, "does not exist.\n\nDo you wish to continue?", IDYES, TRUE},
    };
    for (const auto& c : cases) {
        CRefusal refusal;
        BOOL asked = FALSE;
        BOOL changed = Edit([&](CWnd* sheet, CLogoBoxPage* page) {
            Press(page, IDC_LOGO_PICTURE);
            page->SetDlgItemText(IDC_LOGO_FILE, c.typed);
            if (c.kept) {
                AfxPushModalAnswer(c.message, [&](CWnd*) { return c.answer; });
                return PressOk(sheet);
            }
            AfxPushModalAnswer(c.message, [&](CWnd*) {
                asked = TRUE;
                return c.answer;
            });
            HWND ok = ::GetDlgItem(sheet->GetSafeHwnd(), IDOK);
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
            refusal.bStillOpen = ::IsWindowVisible(sheet->GetSafeHwnd());
            return IDCANCEL;
        });
        EXPECT_EQ(c.kept, changed) << c.typed;
        if (c.kept) {
            EXPECT_EQ(LOGO_MODE_PICTURE, m_pBox->m_logo.m_nMode);
            EXPECT_STREQ(missing, m_pBox->m_logo.m_strPicturePath);
        } else {
            EXPECT_TRUE(refusal.bStillOpen) << c.typed;
            EXPECT_TRUE(asked) << c.message;
            EXPECT_EQ(LOGO_MODE_DEFAULT, m_pBox->m_logo.m_nMode);
        }
    }
}

TEST_F(LogoBoxPageTest, ADecorativeTextFromTheListOrTheBrowserIsRecognisedAgain)
{
    CCalligraphicTextLibrary library(CombinePath(GetInstallFolder(), DECORATIVE_TEXT_FOLDER));
    CString second, browsed;
    ASSERT_TRUE(library.FindItem(2, second));
    BOOL changed = Edit([&](CWnd* sheet, CLogoBoxPage* page) {
        Press(page, IDC_LOGO_DECORATIVE);
        page->SetDlgItemText(IDC_LOGO_FILE, "left over");
        ChooseLogoItem(page, IDC_LOGO_DECORATIVE_LIST, 2);
        EXPECT_STREQ("", ItemText(page, IDC_LOGO_FILE));
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(LOGO_MODE_PICTURE, m_pBox->m_logo.m_nMode);
    EXPECT_STREQ(second, m_pBox->m_logo.m_strPicturePath);

    int selectedData = -1, checked = 0;
    CString pathGiven;
    changed = Edit([&](CWnd* sheet, CLogoBoxPage* page) {
        checked = CheckedLogoRadio(page);
        auto* list = static_cast<CComboBox*>(page->GetDlgItem(IDC_LOGO_DECORATIVE_LIST));
        selectedData = static_cast<int>(list->GetItemData(list->GetCurSel()));
        AfxPushModalAnswer("Calligraphic Text", [&](CWnd* wnd) {
            auto* browser = static_cast<CCalligraphicTextBrowserDlg*>(wnd);
            pathGiven = browser->m_strPath;
            if (browser->m_pThumbnails != nullptr)
                browser->m_pThumbnails->Select(0);
            return PressOk(wnd);
        });
        Press(page, IDC_LOGO_DECORATIVE_CHOOSE);
        browsed = page->m_strDecorativePath;
        selectedData = selectedData * 100 + static_cast<int>(list->GetItemData(list->GetCurSel()));
        return PressOk(sheet);
    });
    EXPECT_EQ(IDC_LOGO_DECORATIVE, checked);
    EXPECT_STREQ(second, pathGiven);
    // The browser opened on the second item's wording; its first style is item 1.
    EXPECT_EQ(2 * 100 + 1, selectedData);
    CString first;
    ASSERT_TRUE(library.FindItem(1, first));
    EXPECT_STREQ(first, browsed);
    EXPECT_TRUE(changed);
    EXPECT_STREQ(first, m_pBox->m_logo.m_strPicturePath);
}

TEST_F(LogoBoxPageTest, TheCustomLogoIsGivenToTheBoxAndPrinted)
{
    BOOL changed = Edit([&](CWnd* sheet, CLogoBoxPage* page) {
        EXPECT_STREQ("Sample custom logo", ItemText(page, TEXT_AREA_TEXT_IDS[0]));
        Press(page, IDC_LOGO_CUSTOM);
        page->SetDlgItemText(TEXT_AREA_TEXT_IDS[0], "Wendover Kennels");
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(LOGO_MODE_CUSTOM, m_pBox->m_logo.m_nMode);
    EXPECT_STREQ("Wendover Kennels", m_pBox->m_logo.m_customText.m_astrTexts[0]);

    QTemporaryDir folder;
    const std::string pdf = folder.filePath("logo.pdf").toStdString();
    PrintFormToPdf(m_form, pdf);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Wendover Kennels"), std::string::npos) << text;
}

} // namespace
