// The multi-select string dialog: strings selected in advance by their
// beginnings, Select All, and the chosen strings with their input positions.
#include "tests/support/source_folders.h"
#include "ui/multi_sel_string_dlg.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/resource_loader.h"

#include "tests/support/window_pictures.h"
#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

const char kScript[] = R"(
9501 DIALOG 0, 0, 200, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "No label"
FONT 8, "MS Sans Serif"
BEGIN
    LISTBOX 39905, 7, 7, 150, 110, LBS_EXTENDEDSEL | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 80, 125, 50, 14
END
)";

class MultiSelStringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.m_astrItems.Add("Breeds");
        dlg.m_astrItems.Add("Colours");
        dlg.m_astrItems.Add("Kennels");
        dlg.m_astrItems.Add("Colours");
        for (UINT i = 0; i < 4; ++i)
            dlg.m_anImages.Add(i);
    }
    void TearDown() override { AfxClearModalAnswers(); }
    // Runs the dialog; `act` drives it, then OK is clicked.
    void Run(std::function<void(CWnd*, CListBox*)> act)
    {
        AfxPushModalAnswer("", [act](CWnd* pDlg) {
            act(pDlg, static_cast<CListBox*>(pDlg->GetDlgItem(IDC_MULTISEL_LIST)));
            ClickButton(pDlg, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    CMultiSelStringDlg dlg{IDD_MULTI_SEL_STRING};
};

TEST_F(MultiSelStringTest, PreselectionByBeginningsAndTheChoiceWithPositions)
{
    dlg.m_astrSelected.Add("Ken");
    dlg.m_astrSelected.Add("Nothing like it");
    dlg.m_strPrompt = "Pick the lists:";
    CString prompt;
    std::vector<int> selected;
    Run([&](CWnd* pDlg, CListBox* list) {
        pDlg->GetDlgItemText(IDC_MULTISEL_PROMPT, prompt);
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetSel(i) > 0)
                selected.push_back(i);
        list->SetSel(3, TRUE);
    });
    EXPECT_EQ(prompt, "&Pick the lists:") << "with its letter";
    EXPECT_EQ(selected, std::vector<int>{2});
    ASSERT_EQ(dlg.m_astrSelected.GetSize(), 2);
    EXPECT_EQ(dlg.m_astrSelected[0], "Kennels");
    EXPECT_EQ(dlg.m_astrSelected[1], "Colours");
    // Equal strings map to the first one's position.
    EXPECT_EQ(dlg.m_anSelected[0], 2u);
    EXPECT_EQ(dlg.m_anSelected[1], 1u);
}

TEST_F(MultiSelStringTest, SelectAllAndNoSelection)
{
    Run([&](CWnd* pDlg, CListBox*) { ClickButton(pDlg, IDC_MULTISEL_SELECT_ALL); });
    EXPECT_EQ(dlg.m_astrSelected.GetSize(), 4);
    Run([&](CWnd*, CListBox* list) { list->SetSel(-1, FALSE); });
    EXPECT_EQ(dlg.m_astrSelected.GetSize(), 0);
    EXPECT_EQ(dlg.m_anSelected.GetSize(), 0);
}

TEST_F(MultiSelStringTest, EveryRowShowsItsTextBesideItsImage)
{
    dlg.m_astrSelected.Add("Colours");
    QImage list;
    std::vector<CRect> rows;
    Run([&](CWnd*, CListBox* box) {
        for (int i = 0; i < box->GetCount(); ++i) {
            CRect row;
            box->GetItemRect(i, &row);
            rows.push_back(row);
        }
        list = GrabPicture(*box, "multi_select_rows");
    });
    ASSERT_FALSE(list.isNull());
    ASSERT_EQ(rows.size(), 4u);
    for (const CRect& row : rows) {
        // Image 4 pixels in, 16 wide, then the text 8 pixels after it.
        QRect image(row.left + 4, row.top, 16, row.Height());
        QRect text(row.left + 28, row.top + 1, 60, row.Height() - 2);
        QRgb background = list.pixel(row.right - 4, row.CenterPoint().y);
        EXPECT_GT(InkPixels(list, image, background), 10) << "row at " << row.top << ": the image";
        EXPECT_GT(InkPixels(list, text, background), 20) << "row at " << row.top << ": the text";
    }
    // Selected rows draw their text in the highlight text colour on the highlight.
    QRgb selected = list.pixel(rows[1].right - 4, rows[1].CenterPoint().y);
    EXPECT_NE(selected, list.pixel(rows[0].right - 4, rows[0].CenterPoint().y));
}

TEST_F(MultiSelStringTest, TheHelpTextShowsAllItsLines)
{
    QImage shown;
    CRect help;
    Run([&](CWnd* pDlg, CListBox*) {
        for (const ChildInfo& child : ListChildren(pDlg))
            if (child.className == "Static" && child.text.Find("scroll bar") >= 0)
                help = child.rect;
        shown = GrabPicture(*pDlg, "multi_select_dialog");
    });
    ASSERT_FALSE(shown.isNull());
    ASSERT_FALSE(help.IsRectEmpty());
    QRect area(help.left, help.top, help.Width(), help.Height());
    QRgb face = CommonColour(shown, area);
    std::vector<int> rows = InkRows(shown, area, face);
    ASSERT_FALSE(rows.empty());
    // Lines of text are runs of rows with ink; a line cut at the static's
    // bottom edge would be lower than the first (both reach below the line).
    std::vector<int> heights{1};
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i] > rows[i - 1] + 1)
            heights.push_back(0);
        ++heights.back();
    }
    EXPECT_GE(heights.size(), 5u) << "four items, the second of two lines";
    EXPECT_GE(heights.back(), heights.front() - 1) << "the last line whole";
}

TEST(MultiSelStringOwnTemplate, ATemplateWithoutTheLabelShowsNoPrompt)
{
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(kScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
    CMultiSelStringDlg dlg(9501);
    dlg.m_bNoImages = TRUE;
    dlg.m_astrItems.Add("Only");
    dlg.m_strPrompt = "Never shown";
    int count = 0;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        EXPECT_EQ(pDlg->GetDlgItem(IDC_MULTISEL_PROMPT), nullptr);
        count = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_MULTISEL_LIST))->GetCount();
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(count, 1);
    AfxClearModalAnswers();
}

} // namespace
