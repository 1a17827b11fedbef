// Sheets of generated pages: ten page templates, every page measured before
// the sheet opens, tab captions set, and items laid out on each page.
#include "ui/control_metrics.h"
#include "ui/dyn_data_sheet.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/tab_ctrl.h"
#include "platform/gui/win_app.h"

#include <gtest/gtest.h>

#include "tests/support/window_pictures.h"

namespace {

class CEditItem : public CDynDataDlgOrPageMixin::CItem {
public:
    explicit CEditItem(int cx) : m_cx(cx) {}
    BOOL CreateControls(CWnd*, CDynDataDlgOrPageMixin* pMixin, CWnd* pPrevious) override
    {
        HWND edit = pMixin->CreatePrototype(39354, pPrevious);
        if (edit == nullptr)
            return FALSE;
        m_aControls.Add(edit);
        return TRUE;
    }
    void GetSize(SIZE* pSize) override
    {
        pSize->cx = m_cx;
        pSize->cy = 20;
    }
    void MoveTo(int x, int y) override { ::MoveWindow(m_aControls[0], x, y, m_cx, 20, TRUE); }
    int m_cx;
};

class DynDataSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DiscoverControlMetricsOnce(); }
    void TearDown() override { AfxClearModalAnswers(); }
};

TEST_F(DynDataSheetTest, AnEleventhPageHasNoTemplate)
{
    CDynDataSheet sheet("Options");
    for (int i = 0; i < DYN_DATA_MAX_PAGES; ++i)
        EXPECT_NE(sheet.AddNextPage(), nullptr);
    EXPECT_EQ(sheet.AddNextPage(), nullptr);
    EXPECT_EQ(sheet.GetPageCount(), DYN_DATA_MAX_PAGES);
}

TEST_F(DynDataSheetTest, PagesAreMeasuredFirstAndShareTheLargestSize)
{
    CDynDataSheet sheet("Print options");
    CDynDataPage* small = sheet.AddNextPage();
    small->m_strTabCaption = "Boxes";
    small->AddItem(new CEditItem(60));
    CDynDataPage* large = sheet.AddNextPage();
    large->m_strTabCaption = "Pedigree";
    for (int i = 0; i < 3; ++i)
        large->AddItem(new CEditItem(200));
    CString firstTab, secondTab;
    BOOL laidOut = FALSE;
    AfxPushModalAnswer("Print options", [&](CWnd* pSheet) {
        CTabCtrl* tabs = static_cast<CPropertySheet*>(pSheet)->GetTabControl();
        char buffer[64] = {0};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        if (tabs != nullptr && tabs->GetItem(0, &item))
            firstTab = buffer;
        buffer[0] = '\0';
        if (tabs != nullptr && tabs->GetItem(1, &item))
            secondTab = buffer;
        laidOut = small->m_bLaidOut;
        return IDCANCEL;
    });
    sheet.DoModal();
    // Both pages were measured before the sheet opened.
    int ux = LOWORD(::GetDialogBaseUnits()), uy = ux / 2;
    EXPECT_EQ(small->m_sizeLayout, CSize(ux + 60 + ux + ux, uy + 20 + uy + uy));
    EXPECT_EQ(large->m_sizeLayout.cx, ux + 200 + ux + ux);
    EXPECT_EQ(large->m_sizeLayout.cy, uy + 3 * 20 + 2 * uy + uy + uy);
    EXPECT_TRUE(sheet.m_bUseMinPageExtent);
    EXPECT_GE(sheet.m_nMinPageWidth, large->m_sizeLayout.cx);
    EXPECT_GE(sheet.m_nMinPageHeight, large->m_sizeLayout.cy);
    EXPECT_TRUE(laidOut);
    EXPECT_EQ(firstTab, "&Boxes") << "each tab with a letter of its own";
    EXPECT_EQ(secondTab, "&Pedigree");
    EXPECT_EQ(small->GetItemCount(), 1);
}

// The page of a sheet stands inside the tab control's frame, below its row of tabs, however
// many pages the sheet has and whether the pages were enlarged to fit their items.
TEST_F(DynDataSheetTest, ThePageStandsBelowTheRowOfTabs)
{
    struct Case {
        int pages;
        int itemWidth;
    } cases[] = {{1, 60}, {1, 400}, {2, 60}, {3, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, items " << c.itemWidth << " wide");
        CDynDataSheet sheet("Print Options");
        for (int i = 0; i < c.pages; ++i) {
            CDynDataPage* page = sheet.AddNextPage();
            page->m_strTabCaption = i == 0 ? "Frame" : "More";
            page->AddItem(new CEditItem(c.itemWidth));
        }
        CRect tabRow, tabFrame, pageRect, client;
        bool tabVisible = false;
        QImage picture;
        AfxPushModalAnswer("Print Options", [&](CWnd* pWnd) {
            auto* pSheet = static_cast<CPropertySheet*>(pWnd);
            AfxPumpUntilIdle();
            CTabCtrl* tabs = pSheet->GetTabControl();
            CWnd* page = pSheet->GetActivePage();
            if (tabs == nullptr || page == nullptr)
                return IDCANCEL;
            tabVisible = tabs->IsWindowVisible() != FALSE;
            tabs->GetItemRect(0, &tabRow);
            tabs->ClientToScreen(&tabRow);
            pSheet->ScreenToClient(&tabRow);
            tabs->GetWindowRect(&tabFrame);
            pSheet->ScreenToClient(&tabFrame);
            page->GetWindowRect(&pageRect);
            pSheet->ScreenToClient(&pageRect);
            pSheet->GetClientRect(&client);
            picture =
                GrabPicture(*pSheet, "dyn_data_sheet_" + std::to_string(c.pages) + "_" + std::to_string(c.itemWidth));
            return IDCANCEL;
        });
        sheet.DoModal();
        ASSERT_FALSE(tabRow.IsRectEmpty());
        EXPECT_TRUE(tabVisible);
        EXPECT_GE(pageRect.top, tabRow.bottom);
        EXPECT_GT(pageRect.left, tabFrame.left);
        EXPECT_LT(pageRect.right, tabFrame.right);
        EXPECT_LT(pageRect.bottom, tabFrame.bottom);
        EXPECT_LE(tabFrame.right, client.right);
        // The tab's caption shows in the picture: ink in the row of tabs.
        ASSERT_FALSE(picture.isNull());
        QRect row(tabRow.left + 2, tabRow.top + 2, tabRow.Width() - 4, tabRow.Height() - 4);
        EXPECT_GT(InkPixels(picture, row), 10);
    }
}

} // namespace
