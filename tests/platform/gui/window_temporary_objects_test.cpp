// Windows no object of the program owns are met through objects of their own
// class: code that takes the control of a list box as a CListBox (GetDlgItem,
// FromHandle) reaches the list box's functions, and a toolbar's control is a
// real toolbar control object.
#include "window_test_support.h"

#include <typeinfo>

namespace {

class TemporaryObjectsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Controls"));
    }
    void TearDown() override
    {
        m_frame->DestroyWindow();
        WindowTest::TearDown();
    }
    HWND Child(LPCTSTR className, DWORD style, UINT id)
    {
        return ::CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 60, m_frame->GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
    CFrameWnd* m_frame = nullptr;
};

template <class T>
bool Is(CWnd* pWnd)
{
    return dynamic_cast<T*>(pWnd) != nullptr;
}

TEST_F(TemporaryObjectsTest, AWindowWithoutAnObjectIsMetAsItsClass)
{
    const struct {
        LPCTSTR className;
        DWORD style;
        bool (*isRightClass)(CWnd*);
    } cases[] = {
        {"LISTBOX", LBS_NOTIFY, &Is<CListBox>},       {"COMBOBOX", CBS_DROPDOWNLIST, &Is<CComboBox>},
        {"SysTabControl32", 0, &Is<CTabCtrl>},        {"EDIT", 0, &Is<CEdit>},
        {"BUTTON", BS_PUSHBUTTON, &Is<CButton>},      {"STATIC", 0, &Is<CStatic>},
        {"SCROLLBAR", SBS_VERT, &Is<CScrollBar>},     {"ToolbarWindow32", 0, &Is<CToolBarCtrl>},
        {"msctls_progress32", 0, &Is<CProgressCtrl>}, {"msctls_updown32", 0, &Is<CSpinButtonCtrl>},
        {"SysTreeView32", 0, &Is<CTreeCtrl>},
    };
    UINT id = 300;
    for (const auto& c : cases) {
        HWND hWnd = Child(c.className, c.style, ++id);
        ASSERT_NE(hWnd, nullptr) << c.className;
        EXPECT_TRUE(c.isRightClass(CWnd::FromHandle(hWnd))) << c.className;
        EXPECT_EQ(CWnd::FromHandle(hWnd), m_frame->GetDlgItem(static_cast<int>(id))) << c.className;
    }
    // Used as what it is: the list box answers through the list box's functions.
    HWND list = Child("LISTBOX", 0, 400);
    auto* box = dynamic_cast<CListBox*>(m_frame->GetDlgItem(400));
    ASSERT_NE(box, nullptr);
    box->AddString("one");
    box->AddString("two");
    EXPECT_EQ(2, box->GetCount());
    EXPECT_EQ(list, box->GetSafeHwnd());
    // Windows of other classes are plain windows.
    HWND plain = Child("AfxSplitter", 0, 401);
    ASSERT_NE(plain, nullptr);
    const CWnd& found = *CWnd::FromHandle(plain);
    EXPECT_EQ(typeid(CWnd), typeid(found));
}

TEST_F(TemporaryObjectsTest, AToolbarsControlIsAToolbarControl)
{
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(m_frame));
    TBBUTTON button{};
    button.idCommand = 5001;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = TBSTYLE_BUTTON;
    CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
    EXPECT_EQ(typeid(CToolBarCtrl), typeid(ctrl));
    EXPECT_EQ(bar.GetSafeHwnd(), ctrl.GetSafeHwnd());
    ASSERT_TRUE(ctrl.AddButtons(1, &button));
    EXPECT_EQ(1, bar.GetCount());
    EXPECT_EQ(0, bar.CommandToIndex(5001));
    // The window's object is still the toolbar.
    EXPECT_EQ(&bar, CWnd::FromHandlePermanent(bar.GetSafeHwnd()));
    bar.DestroyWindow();
}

// Code asks a window, menu or pen it may not have for its handle and gets none;
// the optimised build must keep that answer too.
TEST(NullObjects, AMissingObjectAnswersWithoutAHandle)
{
    CWnd* const volatile window = nullptr;
    CMenu* const volatile menu = nullptr;
    CGdiObject* const volatile pen = nullptr;
    EXPECT_EQ(window->GetSafeHwnd(), nullptr);
    EXPECT_EQ(menu->GetSafeHmenu(), nullptr);
    EXPECT_EQ(pen->GetSafeHandle(), nullptr);
}

} // namespace
