// View managers: one view shown at a time over the manager's area, the first
// view added shown and later ones hidden until activated, changes a subclass
// may refuse, activation reaching down through nested managers, and the
// frame's active view following the shown view.
#include "app/empty_view.h"
#include "app/reg_doc_view_manager.h"
#include "app/view_manager.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class CRecordingViewManager : public CViewManager {
    DECLARE_DYNCREATE(CRecordingViewManager)
public:
    BOOL CanActivate(int oldIndex, int newIndex) override
    {
        asked.emplace_back(oldIndex, newIndex);
        return refuse ? FALSE : TRUE;
    }
    void SetFocusTarget(int oldIndex, int newIndex) override
    {
        focused.emplace_back(oldIndex, newIndex);
        CViewManager::SetFocusTarget(oldIndex, newIndex);
    }
    std::vector<std::pair<int, int>> asked;
    std::vector<std::pair<int, int>> focused;
    BOOL refuse = FALSE;
};

IMPLEMENT_DYNCREATE(CRecordingViewManager, CViewManager)

class ViewManagers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Views", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        m_pFrame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        AfxPumpUntilIdle();
    }

    template <class T>
    T* MakeManager(CWnd* parent, UINT id = 0xE900)
    {
        auto* manager = new T;
        CCreateContext context;
        EXPECT_TRUE(
            manager->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), parent, id, &context));
        return manager;
    }

    CFrameWnd* m_pFrame = nullptr;
};

TEST_F(ViewManagers, TheFirstViewShowsAndLaterOnesWaitHidden)
{
    auto* manager = MakeManager<CRecordingViewManager>(m_pFrame);
    CCreateContext context;
    CViewManagerItem* first = manager->AddView(10, "First", RUNTIME_CLASS(CEmptyView), &context);
    CViewManagerItem* second = manager->AddView(11, "Second", RUNTIME_CLASS(CEmptyView), &context);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->GetActiveIndex(), 0);
    EXPECT_TRUE(first->m_pView->IsWindowVisible());
    EXPECT_FALSE(second->m_pView->IsWindowVisible());
    EXPECT_FALSE(second->m_pView->IsWindowEnabled());
    EXPECT_EQ(first->m_pView->GetDlgCtrlID(), 13576);
    EXPECT_EQ(second->m_pView->GetDlgCtrlID(), 13577);
    EXPECT_EQ(m_pFrame->GetActiveView(), first->m_pView) << "the first view is the frame's active view";
    // Views of a manager outside a splitter have a border.
    EXPECT_NE(first->m_pView->GetStyle() & WS_BORDER, 0u);
    EXPECT_EQ(manager->IndexOfView(second->m_pView), 1);
    EXPECT_EQ(manager->IndexOfView(m_pFrame), 2);
    EXPECT_EQ(manager->GetItem(2), nullptr);
    EXPECT_EQ(manager->GetItem(-1), nullptr);

    ASSERT_TRUE(manager->ActivateView(1));
    EXPECT_FALSE(first->m_pView->IsWindowVisible());
    EXPECT_FALSE(first->m_pView->IsWindowEnabled());
    EXPECT_TRUE(second->m_pView->IsWindowVisible());
    EXPECT_TRUE(second->m_pView->IsWindowEnabled());
    EXPECT_EQ(m_pFrame->GetActiveView(), second->m_pView);
    ASSERT_EQ(manager->asked.size(), 1u);
    EXPECT_EQ(manager->asked[0], std::make_pair(0, 1));
    EXPECT_EQ(manager->m_palHandler.m_hwndPreferred, second->m_pView->GetSafeHwnd());

    // Views all cover the manager's area, shown or not.
    CRect client, shown, hidden;
    manager->GetClientRect(&client);
    second->m_pView->GetWindowRect(&shown);
    first->m_pView->GetWindowRect(&hidden);
    EXPECT_EQ(shown.Size(), client.Size());
    EXPECT_EQ(hidden.Size(), client.Size());
}

TEST_F(ViewManagers, ActivatingTheShownViewAgainOnlyRefocusesIt)
{
    auto* manager = MakeManager<CRecordingViewManager>(m_pFrame);
    CCreateContext context;
    manager->AddView(1, "Only", RUNTIME_CLASS(CEmptyView), &context);
    ASSERT_TRUE(manager->ActivateView(0));
    EXPECT_TRUE(manager->asked.empty());
    ASSERT_EQ(manager->focused.size(), 1u);
    EXPECT_EQ(manager->focused[0], std::make_pair(0, 0));
    EXPECT_FALSE(manager->ActivateView(1)) << "no item there";
    EXPECT_FALSE(manager->ActivateView(-1));
}

TEST_F(ViewManagers, ARefusedChangeKeepsTheShownView)
{
    auto* manager = MakeManager<CRecordingViewManager>(m_pFrame);
    CCreateContext context;
    CViewManagerItem* first = manager->AddView(1, "First", RUNTIME_CLASS(CEmptyView), &context);
    manager->AddView(2, "Second", RUNTIME_CLASS(CEmptyView), &context);
    manager->refuse = TRUE;
    EXPECT_FALSE(manager->ActivateView(1));
    EXPECT_EQ(manager->GetActiveIndex(), 0);
    EXPECT_TRUE(first->m_pView->IsWindowVisible());
    EXPECT_TRUE(manager->focused.empty());

    auto* database = MakeManager<CRegDocViewManager>(m_pFrame, 0xE901);
    database->AddView(2, "More", RUNTIME_CLASS(CEmptyView), &context);
    EXPECT_EQ(database->GetItemCount(), 2) << "the record view and one more";
    EXPECT_FALSE(database->ActivateView(1)) << "the database's manager never changes its view";
    EXPECT_EQ(database->GetActiveIndex(), 0);
}

TEST_F(ViewManagers, ActivationReachesIntoANestedManagerWithoutAView)
{
    auto* outer = MakeManager<CRecordingViewManager>(m_pFrame);
    CCreateContext context;
    outer->AddView(1, "Placeholder", RUNTIME_CLASS(CEmptyView), &context);
    CViewManagerItem* nestedItem = outer->AddView(2, "Nested", RUNTIME_CLASS(CRecordingViewManager), &context);
    ASSERT_NE(nestedItem, nullptr);
    auto* nested = static_cast<CRecordingViewManager*>(nestedItem->m_pView);
    nested->AddView(3, "Inner", RUNTIME_CLASS(CEmptyView), &context);
    nested->m_nActiveIndex = -1; // as before its first activation
    ASSERT_TRUE(outer->ActivateView(1));
    EXPECT_EQ(nested->GetActiveIndex(), 0);
    EXPECT_EQ(m_pFrame->GetActiveView(), nested->GetView(0));
}

TEST_F(ViewManagers, TheLowerPaneManagerStartsWithAnEmptyView)
{
    auto* manager = MakeManager<CNoUIViewManager>(m_pFrame);
    ASSERT_EQ(manager->GetItemCount(), 1);
    EXPECT_EQ(manager->GetItem(0)->m_nId, -1);
    EXPECT_TRUE(manager->GetItem(0)->m_strCaption.IsEmpty());
    EXPECT_TRUE(manager->GetView(0)->IsKindOf(RUNTIME_CLASS(CEmptyView)));
    manager->GetItem(0)->SetCaption("Record");
    EXPECT_STREQ(manager->GetItem(0)->m_strCaption, "Record");
    manager->GetItem(0)->SetCaption(nullptr);
    EXPECT_TRUE(manager->GetItem(0)->m_strCaption.IsEmpty());
}

} // namespace
