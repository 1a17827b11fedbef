// Dialog templates read into memory: both template forms, the edit edge,
// finding, removing, moving and centring controls, and creating them inside
// another window.
#include "tests/support/source_folders.h"
#include "ui/dialog_units.h"
#include "ui/dlg_template.h"
#include "ui/hwnd_array.h"

#include "platform/gui/dialog.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/resource_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const char kDialogScript[] = R"(
#define IDD_TPL_CLASSIC 9301
#define IDD_TPL_EXTENDED 9302
#define IDD_TPL_EMPTY 9303

IDD_TPL_CLASSIC DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
CAPTION "Classic"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Name:", 9311, 10, 10, 40, 8
    EDITTEXT 9312, 60, 8, 100, 12, ES_AUTOHSCROLL
    CONTROL "Alive", 39321, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 60, 10
END

IDD_TPL_EXTENDED DIALOGEX 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
CAPTION "Extended"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Name:", 9311, 10, 10, 40, 8
    EDITTEXT 9312, 60, 8, 100, 12, ES_AUTOHSCROLL
    CONTROL "Alive", 39321, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 60, 10
END

IDD_TPL_EMPTY DIALOG 0, 0, 50, 20
STYLE WS_POPUP
BEGIN
END
)";

class DlgTemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CString error;
        ASSERT_TRUE(AfxRegisterResourceScript(kDialogScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
    }
    void SetUp() override
    {
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "Templates"));
        host->MoveWindow(0, 0, 500, 300);
        font.CreatePointFont(80, "MS Sans Serif");
        host->SetFont(&font, FALSE);
    }
    void TearDown() override { host->DestroyWindow(); }

    CFrameWnd* host = nullptr;
    CFont font;
};

TEST_F(DlgTemplateTest, BothFormsGiveTheSameControls)
{
    CDlgTemplate classic, extended;
    ASSERT_TRUE(classic.Load(host, MAKEINTRESOURCE(9301)));
    ASSERT_TRUE(extended.Load(host, MAKEINTRESOURCE(9302)));
    EXPECT_FALSE(classic.m_bExtended);
    EXPECT_TRUE(extended.m_bExtended);
    EXPECT_EQ(classic.m_strCaption, "Classic");
    EXPECT_EQ(classic.m_nPointSize, 8);
    EXPECT_EQ(classic.m_strFace, "MS Sans Serif");
    ASSERT_EQ(classic.GetControlCount(), 3);
    ASSERT_EQ(extended.GetControlCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const CDlgTemplate::CControlTemplate* a = classic.GetControl(i);
        const CDlgTemplate::CControlTemplate* b = extended.GetControl(i);
        EXPECT_EQ(a->m_wId, b->m_wId);
        EXPECT_EQ(a->m_strClass, b->m_strClass);
        EXPECT_EQ(a->m_strTitle, b->m_strTitle);
        EXPECT_EQ(a->m_dwStyle, b->m_dwStyle);
        EXPECT_EQ(a->m_rect, b->m_rect);
        EXPECT_FALSE(a->m_rect.IsRectEmpty());
    }
    // The edit gets the sunken edge without asking for it.
    EXPECT_NE(classic.GetControl(1)->m_dwExStyle & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(classic.GetControl(0)->m_dwExStyle & WS_EX_CLIENTEDGE, 0u);
    // Positions are the window's dialog units in pixels.
    CSize px = DialogUnitsToPixels(60, 8, host);
    EXPECT_EQ(classic.GetControl(1)->m_rect.TopLeft(), CPoint(px.cx, px.cy));
}

TEST_F(DlgTemplateTest, WithoutAUnitWindowRectanglesStayEmpty)
{
    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.Load(nullptr, MAKEINTRESOURCE(9301)));
    EXPECT_TRUE(tpl.GetControl(0)->m_rect.IsRectEmpty());
}

TEST_F(DlgTemplateTest, ADialogConvertsWithItsOwnDialogUnits)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(9301, nullptr));
    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.Load(&dlg, MAKEINTRESOURCE(9302)));
    CRect expected(60, 8, 160, 20);
    dlg.MapDialogRect(&expected);
    EXPECT_EQ(tpl.GetControl(1)->m_rect, expected);
    dlg.DestroyWindow();
}

TEST_F(DlgTemplateTest, FindingAndRemovingControls)
{
    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.Load(host, MAKEINTRESOURCE(9301)));
    EXPECT_EQ(tpl.FindControl(0x9999), 2);
    EXPECT_EQ(tpl.FindControl(0x19999), 2);
    EXPECT_EQ(tpl.FindControl(1234), -1);
    EXPECT_FALSE(tpl.RemoveControl(1234));
    EXPECT_EQ(tpl.GetControlCount(), 3);
    EXPECT_TRUE(tpl.RemoveControl(9311));
    EXPECT_EQ(tpl.GetControlCount(), 2);
    EXPECT_EQ(tpl.FindControl(9312), 0);
}

TEST_F(DlgTemplateTest, MovingAndCentringKeepRelativePositions)
{
    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.Load(host, MAKEINTRESOURCE(9301)));
    CRect before = tpl.GetBoundingRect();
    CPoint edit = tpl.GetControl(1)->m_rect.TopLeft() - before.TopLeft();
    tpl.MoveControls(0, 0);
    CRect moved = tpl.GetBoundingRect();
    EXPECT_EQ(moved.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(moved.Size(), before.Size());
    EXPECT_EQ(tpl.GetControl(1)->m_rect.TopLeft(), CPoint(0, 0) + edit);

    tpl.CentreControls(100, 50, 101 + moved.Width() + 20, 51 + moved.Height() + 10);
    CRect centred = tpl.GetBoundingRect();
    EXPECT_EQ(centred.left, 100 + (moved.Width() + 21 - moved.Width()) / 2);
    EXPECT_EQ(centred.top, 50 + (moved.Height() + 11 - moved.Height()) / 2);
    tpl.CentreControlsHorizontally(0, moved.Width());
    EXPECT_EQ(tpl.GetBoundingRect().left, 0);
    EXPECT_EQ(tpl.GetBoundingRect().top, centred.top);
    tpl.CentreControlsVertically(0, moved.Height());
    EXPECT_EQ(tpl.GetBoundingRect().TopLeft(), CPoint(0, 0));
}

TEST_F(DlgTemplateTest, ControlsAreCreatedInsideAnyWindow)
{
    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.Load(host, MAKEINTRESOURCE(9302)));
    tpl.MoveControls(20, 30);
    CHWndArray handles;
    ASSERT_TRUE(tpl.CreateControlWindows(host, &handles, nullptr, nullptr));
    ASSERT_EQ(handles.GetSize(), 3);
    CWnd* edit = host->GetDlgItem(9312);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_hWnd, handles[1]);
    CRect rc;
    edit->GetWindowRect(&rc);
    host->ScreenToClient(&rc);
    EXPECT_EQ(rc, tpl.GetControl(1)->m_rect);
    CString text;
    host->GetDlgItem(39321)->GetWindowText(text);
    EXPECT_EQ(text, "Alive");
    // One more from the template, under another id and disabled.
    HWND extra = tpl.CreateControlWindow(2, host, &font, nullptr, nullptr, 777, WS_DISABLED);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(extra), 777);
    EXPECT_FALSE(::IsWindowEnabled(extra));
    handles.EnableAll(FALSE);
    EXPECT_FALSE(edit->IsWindowEnabled());
    handles.DestroyAll();
    EXPECT_EQ(handles.GetSize(), 0);
    EXPECT_EQ(host->GetDlgItem(9312), nullptr);
}

TEST_F(DlgTemplateTest, AnEmptyTemplateLoadsAndCreatesNothing)
{
    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.Load(host, MAKEINTRESOURCE(9303)));
    EXPECT_EQ(tpl.GetControlCount(), 0);
    EXPECT_TRUE(tpl.GetBoundingRect().IsRectEmpty());
    tpl.MoveControls(5, 5);
    CHWndArray handles;
    EXPECT_TRUE(tpl.CreateControlWindows(host, &handles, nullptr, nullptr));
    EXPECT_EQ(handles.GetSize(), 0);
}

TEST_F(DlgTemplateTest, MissingAndDamagedTemplatesFail)
{
    CDlgTemplate tpl;
    EXPECT_FALSE(tpl.Load(host, MAKEINTRESOURCE(9399)));
    EXPECT_EQ(tpl.GetControlCount(), 0);
    HRSRC hRes = ::FindResource(nullptr, MAKEINTRESOURCE(9302), RT_DIALOG);
    ASSERT_NE(hRes, nullptr);
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, hRes)));
    DWORD size = ::SizeofResource(nullptr, hRes);
    for (DWORD cut : {size / 3, size / 2, size - 3})
        EXPECT_FALSE(tpl.LoadIndirect(host, bytes, cut)) << "cut at " << cut;
    EXPECT_TRUE(tpl.LoadIndirect(host, bytes, size));
}

// The creation-data count of a control counts its own two bytes.
TEST_F(DlgTemplateTest, CreationDataCountsItsOwnWord)
{
    DialogTemplateInfo info;
    info.cx = 100;
    info.cy = 50;
    info.items.push_back(AfxMakeDialogItem("STATIC", 0, 0, 0, 10, 10, 1, "one"));
    info.items.push_back(AfxMakeDialogItem("STATIC", 0, 0, 20, 10, 10, 2, "two"));
    info.items.back().creationData = {0xAB, 0xCD, 0xEF};
    info.items.push_back(AfxMakeDialogItem("STATIC", 0, 0, 40, 10, 10, 3, "three"));
    info.items.back().creationData = {0x77, 0x66};
    std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    auto countBefore = [&](std::initializer_list<BYTE> data) {
        auto at = std::search(bytes.begin(), bytes.end(), data.begin(), data.end());
        EXPECT_NE(at, bytes.end());
        return static_cast<size_t>(at - bytes.begin()) - 2;
    };
    const size_t second = countBefore({0xAB, 0xCD, 0xEF});
    const size_t third = countBefore({0x77, 0x66});
    EXPECT_EQ(bytes[second], 5);
    EXPECT_EQ(bytes[second + 1], 0);
    EXPECT_EQ(bytes[third], 4);

    CDlgTemplate tpl;
    ASSERT_TRUE(tpl.LoadIndirect(nullptr, bytes.data(), static_cast<DWORD>(bytes.size())));
    ASSERT_EQ(tpl.GetControlCount(), 3);
    EXPECT_TRUE(tpl.GetControl(0)->m_creationData.empty());
    EXPECT_EQ(tpl.GetControl(1)->m_creationData, (std::vector<BYTE>{0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(tpl.GetControl(2)->m_creationData, (std::vector<BYTE>{0x77, 0x66}));

    // A count of 2: no data follows.
    std::vector<BYTE> noData(bytes.begin(), bytes.begin() + static_cast<long>(third));
    noData.push_back(2);
    noData.push_back(0);
    ASSERT_TRUE(tpl.LoadIndirect(nullptr, noData.data(), static_cast<DWORD>(noData.size())));
    ASSERT_EQ(tpl.GetControlCount(), 3);
    EXPECT_TRUE(tpl.GetControl(2)->m_creationData.empty());

    // A count of 1 is malformed: the load fails and keeps the controls before it.
    bytes[third] = 1;
    EXPECT_FALSE(tpl.LoadIndirect(nullptr, bytes.data(), static_cast<DWORD>(bytes.size())));
    ASSERT_EQ(tpl.GetControlCount(), 2);
    EXPECT_EQ(tpl.GetControl(1)->m_wId, 2);
    EXPECT_EQ(tpl.GetControl(1)->m_creationData.size(), 3u);
}

TEST(HWndArray, DestroyOnDeleteDestroysOnlyLiveWindows)
{
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "Handles"));
    HWND a = ::CreateWindowEx(0, "Static", "a", WS_CHILD, 0, 0, 10, 10, host->m_hWnd, nullptr, nullptr, nullptr);
    HWND b = ::CreateWindowEx(0, "Static", "b", WS_CHILD, 0, 0, 10, 10, host->m_hWnd, nullptr, nullptr, nullptr);
    {
        CHWndArray handles;
        handles.m_bDestroyOnDelete = TRUE;
        handles.Add(a);
        handles.Add(b);
        ::DestroyWindow(a);
    }
    EXPECT_FALSE(::IsWindow(b));
    host->DestroyWindow();
}

} // namespace
