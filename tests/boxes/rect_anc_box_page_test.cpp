// The pedigree chart's "Ancestors" page driven as a user would: the rows
// follow the count as it is typed, widths that are out of range or do not
// add up to 100 keep the page open, Reset Widths writes the defaults, the
// "Advanced" toggle seeds a generation's custom text from what the chart
// shows, and OK gives the chart the new settings, which its layout follows.
#include "boxes/rect_anc_box.h"
#include "boxes/rect_anc_box_page.h"
#include "boxes/text_area_dlg.h"
#include "forms/doc_form.h"
#include "foundation/decimal.h"
#include "tests/boxes/box_test_support.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>

#include <functional>

namespace {

const DWORD ANC_PAGE_NO_RECORD = 0x100000;

CPropertySheet* AncSheetOf(CWnd* wnd) { return static_cast<CPropertySheet*>(wnd); }

void TypeIntoAnc(CWnd* page, UINT id, const char* text)
{
    CWnd* edit = page->GetDlgItem(static_cast<int>(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetWindowText(text);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit->GetSafeHwnd()));
}

void ChooseAncItem(CWnd* page, UINT id, int index)
{
    auto* combo = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
    ASSERT_NE(combo, nullptr) << id;
    combo->SetCurSel(index);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
}

class RectAncBoxPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        m_pChart = new CRectAncBox();
        m_form.AddBox(m_pChart);
        m_names.Add(m_pChart->m_data.m_strName);
        m_ids.Add(static_cast<DWORD>(m_pChart->m_data.m_nId));
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount()) << AfxGetAnsweredModalTexts().GetSize();
        AfxSetUnansweredModalResult(FALSE);
    }

    // Edits the chart; the action runs on its "Ancestors" page.
    BOOL Edit(std::function<int(CWnd* sheet, CWnd* page)> action)
    {
        CString caption = m_pChart->m_data.m_strName + " Box Properties";
        AfxPushModalAnswer(caption, [&](CWnd* sheet) {
            CWnd* page = AncSheetOf(sheet)->GetActivePage();
            EXPECT_NE(dynamic_cast<CRectAncBoxPage*>(page), nullptr);
            return action(sheet, page);
        });
        return m_pChart->EditProperties(&m_form, nullptr, ANC_PAGE_NO_RECORD, nullptr, "Form", m_form.SaveToString(),
                                        m_names, m_ids);
    }

    CDocForm m_form;
    CRectAncBox* m_pChart = nullptr;
    int m_nUnansweredBefore = 0;
    CStringArray m_names;
    CDWordArray m_ids;
};

TEST_F(RectAncBoxPageTest, RowsFollowTheCountAsItIsTyped)
{
    CString tab;
    Edit([&](CWnd*, CWnd* page) {
        tab = static_cast<CPropertyPage*>(page)->GetTabText();
        EXPECT_STREQ("4", ItemText(page, IDC_ANC_GENERATIONS));
        EXPECT_STREQ("Parents:", TextAsShown(ItemText(page, IDC_ANC_ROW_LABEL)));
        KeepPicture(page, "rect-anc-box-page");
        const struct {
            const char* typed;
            int enabledRows;
        } cases[] = {{"6", 6}, {"9", 6}, {"x", 6}, {"3", 3}, {"8", 8}};
        for (const auto& c : cases) {
            TypeIntoAnc(page, IDC_ANC_GENERATIONS, c.typed);
            for (int row = 0; row < RECT_ANC_MAX_GENERATIONS; ++row) {
                EXPECT_EQ(row < c.enabledRows, ItemEnabled(page, IDC_ANC_ROW_WIDTH + row)) << c.typed << row;
                EXPECT_EQ(row < c.enabledRows, ItemEnabled(page, IDC_ANC_ROW_CHANGE + row)) << c.typed << row;
            }
        }
        return IDCANCEL;
    });
    EXPECT_STREQ("&Ancestors", tab);
}

TEST_F(RectAncBoxPageTest, WidthsOutOfRangeOrNotAddingUpKeepThePageOpen)
{
    const struct {
        const char* widths[4];
        const char* message;
    } cases[] = {
        {{"25", "25", "25", "24"},
         "The widths given here must add up to 100.\n(each width is expressed as a percentage of the total width "
         "available)"},
        {{"0", "50", "25", "25"}, "percentage between 1% and 100% is expected"},
        {{"25", "150", "25", "25"}, "percentage between 1% and 100% is expected"},
    };
    for (const auto& c : cases) {
        CRefusal refusal;
        BOOL changed = Edit([&](CWnd* sheet, CWnd* page) {
            for (int i = 0; i < 4; ++i)
                page->SetDlgItemText(IDC_ANC_ROW_WIDTH + i, c.widths[i]);
            refusal = PressOkExpectingRefusal(sheet, c.message);
            return IDCANCEL;
        });
        EXPECT_FALSE(changed) << c.message;
        EXPECT_TRUE(refusal.bStillOpen) << c.message;
        EXPECT_NE(CString("(no message)"), refusal.strBox) << c.message;
    }
}

TEST_F(RectAncBoxPageTest, ResetWidthsWritesTheDefaultsOfTheTypedCount)
{
    CString shown[RECT_ANC_MAX_GENERATIONS];
    CString firstForNine;
    BOOL changed = Edit([&](CWnd* sheet, CWnd* page) {
        page->SetDlgItemText(IDC_ANC_ROW_WIDTH, "99");
        TypeIntoAnc(page, IDC_ANC_GENERATIONS, "9");
        Press(page, IDC_ANC_RESET_WIDTHS);
        firstForNine = ItemText(page, IDC_ANC_ROW_WIDTH);
        TypeIntoAnc(page, IDC_ANC_GENERATIONS, "7");
        Press(page, IDC_ANC_RESET_WIDTHS);
        for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
            shown[i] = ItemText(page, IDC_ANC_ROW_WIDTH + i);
        return PressOk(sheet);
    });
    const char* expected[] = {"12%", "13%", "14%", "15%", "15%", "15%", "16%"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(expected[i], shown[i]) << i;
    EXPECT_STREQ("99", firstForNine) << "a count outside 3 to 8 resets nothing";
    EXPECT_TRUE(changed);
    EXPECT_EQ(7, m_pChart->m_settings.m_nGenerations);
    EXPECT_EQ(7, m_pChart->GetChartGenerations());
    EXPECT_STREQ("16%", FormatPercent(m_pChart->m_settings.m_aWidths[6]));
}

TEST_F(RectAncBoxPageTest, OkGivesTheChartItsGridColoursAndTitlesAndCancelNothing)
{
    const CRectAncBoxData before = m_pChart->m_settings;
    BOOL changed = Edit([&](CWnd*, CWnd* page) {
        ChooseAncItem(page, IDC_ANC_GRID, RECT_ANC_BRACKETED);
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    EXPECT_TRUE(before.IsEqual(m_pChart->m_settings));

    BOOL maleEnabled = TRUE, maleEnabledAfter = FALSE;
    changed = Edit([&](CWnd* sheet, CWnd* page) {
        ChooseAncItem(page, IDC_ANC_GRID, RECT_ANC_BRACKETED);
        maleEnabled = ItemEnabled(page, IDC_ANC_MALE_COLOUR);
        EXPECT_EQ(!before.m_bGenderCoded, ItemEnabled(page, IDC_ANC_UNIFORM_COLOUR));
        Press(page, IDC_ANC_GENDER_CODED);
        maleEnabledAfter = ItemEnabled(page, IDC_ANC_MALE_COLOUR);
        Press(page, IDC_ANC_SHOW_TITLES);
        page->SetDlgItemText(IDC_ANC_LINE_THICKNESS, "0.05");
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(!!before.m_bGenderCoded, maleEnabled);
    EXPECT_EQ(!before.m_bGenderCoded, maleEnabledAfter);
    EXPECT_EQ(RECT_ANC_BRACKETED, m_pChart->m_settings.m_nGridStyle);
    EXPECT_EQ(!before.m_bGenderCoded, !!m_pChart->m_settings.m_bGenderCoded);
    EXPECT_EQ(!before.m_bShowTitles, !!m_pChart->m_settings.m_bShowTitles);
    EXPECT_STREQ("0.05", m_pChart->m_settings.m_lineThickness.Format());
}

TEST_F(RectAncBoxPageTest, AdvancedSeedsTheCustomTextFromTheChosenGrid)
{
    for (int grid : {static_cast<int>(RECT_ANC_TABLE), static_cast<int>(RECT_ANC_BRACKETED)}) {
        m_pChart->m_dwCustomTextMask = 0;
        CString description;
        BOOL changed = Edit([&](CWnd* sheet, CWnd* page) {
            ChooseAncItem(page, IDC_ANC_GRID, grid);
            Press(page, IDC_ANC_ROW_ADVANCED + 1);
            description = ItemText(page, IDC_ANC_ROW_STYLE + 1);
            if (grid == RECT_ANC_TABLE)
                KeepPicture(page, "rect-anc-box-page-advanced");
            return PressOk(sheet);
        });
        EXPECT_TRUE(changed) << grid;
        EXPECT_STREQ("Custom", description) << grid;
        EXPECT_EQ(2U, m_pChart->m_dwCustomTextMask) << grid;
        CRectAncBox expected;
        expected.m_settings = m_pChart->m_settings;
        EXPECT_TRUE(expected.BuildDefaultGenerationText(1).IsEqual(m_pChart->m_aCustomTexts[1])) << grid;
        EXPECT_FALSE(m_pChart->m_aCustomTexts[1].m_astrTexts[0].IsEmpty()) << grid;
        if (grid == RECT_ANC_BRACKETED) {
            for (int slot = 1; slot < TEXT_AREA_CELLS; ++slot)
                EXPECT_TRUE(m_pChart->m_aCustomTexts[1].m_astrTexts[slot].IsEmpty()) << slot;
        }
    }
}

TEST_F(RectAncBoxPageTest, ACustomGenerationsChangeButtonRefusesAnEmptyText)
{
    m_pChart->m_dwCustomTextMask = 1;
    m_pChart->m_aCustomTexts[0].m_astrTexts[0] = "<Name>";
    int opened = 0;
    BOOL warned = FALSE;
    AfxPushModalAnswer("This does not make sense!", [&](CWnd*) {
        warned = TRUE;
        return IDOK;
    });
    BOOL changed = Edit([&](CWnd* sheet, CWnd* page) {
        EXPECT_STREQ("Custom", ItemText(page, IDC_ANC_ROW_STYLE));
        EXPECT_TRUE(IsDlgButtonChecked(page->GetSafeHwnd(), IDC_ANC_ROW_ADVANCED));
        AfxPushModalAnswer("Custom Text", [&](CWnd* dialog) {
            ++opened;
            EXPECT_STREQ("<Name>", ItemText(dialog, TEXT_AREA_TEXT_IDS[0]));
            dialog->SetDlgItemText(TEXT_AREA_TEXT_IDS[0], "");
            return PressOk(dialog);
        });
        AfxPushModalAnswer("Custom Text", [&](CWnd* dialog) {
            ++opened;
            dialog->SetDlgItemText(TEXT_AREA_TEXT_IDS[0], "<Name> {b+}<RegNo>{b-}");
            return PressOk(dialog);
        });
        Press(page, IDC_ANC_ROW_CHANGE);
        return PressOk(sheet);
    });
    EXPECT_EQ(2, opened);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(changed);
    EXPECT_STREQ("<Name> {b+}<RegNo>{b-}", m_pChart->m_aCustomTexts[0].m_astrTexts[0]);
}

// A control's part of a picture of its dialog.
QImage AncControlPicture(const QImage& page, CWnd* dialog, UINT id, double fromLeft = 0.0, double toRight = 1.0)
{
    CRect pageRect, controlRect;
    dialog->GetWindowRect(&pageRect);
    dialog->GetDlgItem(static_cast<int>(id))->GetWindowRect(&controlRect);
    controlRect.OffsetRect(-pageRect.left, -pageRect.top);
    const int left = controlRect.left + static_cast<int>(controlRect.Width() * fromLeft);
    const int right = controlRect.left + static_cast<int>(controlRect.Width() * toRight);
    // inside the button's frame
    return page.copy(QRect(left + 3, controlRect.top + 3, right - left - 6, controlRect.Height() - 6));
}

TEST_F(RectAncBoxPageTest, EachChangeButtonShowsItsPictureAndACustomGenerationsTheOther)
{
    m_pChart->m_dwCustomTextMask = 2;
    m_pChart->m_aCustomTexts[1].m_astrTexts[0] = "<Name>";
    Edit([&](CWnd*, CWnd* page) {
        const QImage shown = GrabPicture(*page, "rect-anc-box-page-pictures");
        const QImage face = AncControlPicture(shown, page, IDC_ANC_RESET_WIDTHS, 0.0, 0.2);
        const QRgb faceColour = CommonColour(face, face.rect());
        // the picture stands left of the word
        const QImage styled = AncControlPicture(shown, page, IDC_ANC_ROW_CHANGE + 0, 0.0, 0.35);
        const QImage custom = AncControlPicture(shown, page, IDC_ANC_ROW_CHANGE + 1, 0.0, 0.35);
        const QImage unused = AncControlPicture(shown, page, IDC_ANC_ROW_CHANGE + 6, 0.0, 0.35);
        EXPECT_GT(InkPixels(styled, styled.rect(), faceColour), 20) << "a style row's button has its picture";
        EXPECT_GT(InkPixels(custom, custom.rect(), faceColour), 20) << "a custom row's button has its picture";
        EXPECT_GT(InkPixels(unused, unused.rect(), faceColour, 32), 10) << "a row not in use shows it greyed";
        EXPECT_NE(styled, custom) << "a custom generation's button shows the other picture";
        EXPECT_NE(styled, unused);
        // the button still works from the keyboard: Space on it opens the style's sheet
        page->GetDlgItem(IDC_ANC_ROW_CHANGE + 0)->SetFocus();
        int opened = 0;
        AfxPushModalAnswer("", [&](CWnd*) {
            ++opened;
            return IDCANCEL;
        });
        const CString caption = m_pChart->m_data.m_strName + " Box Properties";
        EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Space));
        EXPECT_EQ(1, opened) << "Space on the Change button";
        AfxClearModalAnswers();

        // the grid's four choices, each with a picture of its own
        auto* grid = static_cast<CComboBox*>(page->GetDlgItem(IDC_ANC_GRID));
        grid->ShowDropDown(TRUE);
        QApplication::processEvents();
        // the dropped list: the view of the popup open now
        QWidget* popup = QApplication::activePopupWidget();
        QListView* list = popup != nullptr ? popup->findChild<QListView*>() : nullptr;
        EXPECT_NE(list, nullptr) << "the grid's list drops down";
        if (list != nullptr) {
            const QImage dropped = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
            dropped.save(QString::fromStdString(PicturePath("rect-anc-box-page-grids.png")));
            std::vector<QImage> pictures;
            for (int item = 0; item < 4; ++item) {
                const QRect row = list->visualRect(list->model()->index(item, 0));
                pictures.push_back(dropped.copy(QRect(row.left(), row.top(), 20, row.height())));
                EXPECT_GT(InkPixels(pictures.back(), pictures.back().rect(), qRgb(255, 255, 255)), 20) << item;
            }
            for (int first = 0; first < 4; ++first)
                for (int second = first + 1; second < 4; ++second)
                    EXPECT_NE(pictures[first], pictures[second]) << first << " " << second;
        }
        grid->ShowDropDown(FALSE);
        return IDCANCEL;
    });
}

} // namespace
