// The dialog base: tool windows closed before a modal run, the suppressed
// state, stored placement, the minimum size of resizable dialogs, the
// one-time caption, F1 and the note fonts.
#include "ui/help_popup_wnd.h"
#include "ui/message_box_dlg.h"
#include "ui/msg_type.h"
#include "ui/my_dialog.h"
#include "ui/resizable_controls_mixin.h"

#include "foundation/registry_key.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/resource_loader.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_qt.h"
#include "platform/gui/work_area.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_drag.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"
#include "tests/ui/ui_test_support.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A dialog on the plain message box template (four controls).
class CPlainDialog : public CMyDialog {
public:
    explicit CPlainDialog(CWnd* parent = nullptr) : CMyDialog(IDD_MESSAGEBOX, parent) {}
};

} // namespace

TEST(MyDialog, ToolWindowsCloseAndDoNotOwnTheDialog)
{
    CMyWnd* tool = new CMyWnd;
    tool->m_bAutoDelete = TRUE;
    ASSERT_TRUE(tool->CreateEx(0, nullptr, "Tool", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 20), nullptr, 0));
    tool->Register();
    HWND hTool = tool->GetSafeHwnd();
    CPlainDialog dlg(tool);
    EXPECT_EQ(nullptr, dlg.m_pParentWnd);
    BOOL alive = TRUE;
    AfxPushModalAnswer("", [&](CWnd*) {
        alive = ::IsWindow(hTool);
        return IDOK;
    });
    dlg.DoModal();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(GetToolWindowRegistry(TOOLWND_DIALOG).empty());
}

TEST(MyDialog, SuppressedDialogsShowNothing)
{
    AfxClearModalAnswers();
    g_bSuppressDialogs = TRUE;
    CPlainDialog dlg;
    int countBefore = (int)AfxGetAnsweredModalTexts().GetSize();
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(countBefore, (int)AfxGetAnsweredModalTexts().GetSize());
    EXPECT_EQ(nullptr, dlg.GetSafeHwnd());
    g_bSuppressDialogs = FALSE;
}

TEST(MyDialog, PlacementStoredAndRestored)
{
    CRegistryKey key;
    ASSERT_TRUE(key.Open("TestPlacement"));
    key.DeleteValue("TopLeft");
    key.Close();
    CRect first, second;
    {
        CPlainDialog dlg;
        dlg.m_strPlacementName = "TestPlacement";
        dlg.m_bSavePlacementOnDestroy = TRUE;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            wnd->GetWindowRect(&first);
            wnd->SetWindowPos(nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return IDOK;
        });
        dlg.DoModal();
    }
    ASSERT_TRUE(key.Open("TestPlacement"));
    CString stored;
    EXPECT_TRUE(key.ReadString("TopLeft", stored));
    int x = 0, y = 0;
    ASSERT_EQ(2, sscanf(stored, "%d %d", &x, &y));
    // The window frame may add a few pixels to the position asked for.
    EXPECT_NEAR(37, x, 3);
    EXPECT_NEAR(41, y, 3);
    key.WriteString("TopLeft", "120 90");
    key.Close();
    {
        CPlainDialog dlg;
        dlg.m_strPlacementName = "TestPlacement";
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            wnd->GetWindowRect(&second);
            return IDOK;
        });
        dlg.DoModal();
    }
    EXPECT_NEAR(120, second.left, 3);
    EXPECT_NEAR(90, second.top, 3);
    EXPECT_EQ(first.Width(), second.Width());
}

TEST(MyDialog, CaptionAppliedOnceAndCancelEnds)
{
    CPlainDialog dlg;
    dlg.m_strCaption = "My ~Caption~";
    CString shown, later;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetWindowText(shown);
        dlg.m_strCaption = "Changed";
        dlg.UpdateData(FALSE);
        wnd->GetWindowText(later);
        wnd->SendMessage(WM_COMMAND, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_STREQ("My ~Caption~", (const char*)shown);
    EXPECT_STREQ("My ~Caption~", (const char*)later);
    EXPECT_TRUE(dlg.m_bCancelled);
}

namespace {

class CResizingDialog : public CMyDialog {
public:
    CResizingDialog() : CMyDialog(IDD_MESSAGEBOX) {}
    BOOL OnInitDialog() override
    {
        CMyDialog::OnInitDialog();
        AddControl(IDC_MSGBOX_PLACEHOLDER_RIGHT, RCF_MOVE_BOTH);
        AddControl(IDC_MSGBOX_TEXT, RCF_STRETCH_BOTH);
        AddControl(IDC_MSGBOX_PLACEHOLDER_LEFT, RCF_LEFT_PARTNER | RCF_RIGHT_KEEPWIDTH | RCF_MOVE_DOWN,
                   IDC_MSGBOX_PLACEHOLDER_RIGHT);
        AddControl(IDC_MSGBOX_ICON, RCF_LEFT_SCALE | RCF_RIGHT_SCALE);
        m_minMaxInfo.ptMinTrackSize = CPoint(m_sizeInitial.cx, m_sizeInitial.cy);
        m_bUseMinMaxInfo = TRUE;
        return TRUE;
    }
};

CRect ChildRect(CWnd* dlg, UINT id)
{
    CRect r;
    dlg->GetDlgItem((int)id)->GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    return r;
}

} // namespace

TEST(ResizableLayout, EdgesFollowTheirRules)
{
    CResizingDialog dlg;
    CRect okBefore, okAfter, textBefore, textAfter, cancelBefore, cancelAfter, okBack;
    MINMAXINFO info = {};
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        okBefore = ChildRect(wnd, IDC_MSGBOX_PLACEHOLDER_RIGHT);
        textBefore = ChildRect(wnd, IDC_MSGBOX_TEXT);
        cancelBefore = ChildRect(wnd, IDC_MSGBOX_PLACEHOLDER_LEFT);
        CRect window;
        wnd->GetWindowRect(&window);
        wnd->SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 10, SWP_NOMOVE | SWP_NOZORDER);
        dlg.LayoutControls();
        okAfter = ChildRect(wnd, IDC_MSGBOX_PLACEHOLDER_RIGHT);
        textAfter = ChildRect(wnd, IDC_MSGBOX_TEXT);
        cancelAfter = ChildRect(wnd, IDC_MSGBOX_PLACEHOLDER_LEFT);
        wnd->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
        dlg.LayoutControls();
        okBack = ChildRect(wnd, IDC_MSGBOX_PLACEHOLDER_RIGHT);
        wnd->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
        return IDOK;
    });
    dlg.DoModal();
    EXPECT_EQ(okBefore.left + 40, okAfter.left);
    EXPECT_EQ(okBefore.top + 10, okAfter.top);
    EXPECT_EQ(okBefore.Width(), okAfter.Width());
    EXPECT_EQ(textBefore.left, textAfter.left);
    EXPECT_EQ(textBefore.right + 40, textAfter.right);
    EXPECT_EQ(textBefore.bottom + 10, textAfter.bottom);
    // Left edge follows the partner's left edge (placed in a second pass), width kept.
    EXPECT_EQ(cancelBefore.left + 40, cancelAfter.left);
    EXPECT_EQ(cancelBefore.Width(), cancelAfter.Width());
    EXPECT_EQ(cancelBefore.top + 10, cancelAfter.top);
    EXPECT_EQ(okBefore, okBack);
    EXPECT_EQ(dlg.m_sizeInitial.cx, info.ptMinTrackSize.x);
    EXPECT_EQ(dlg.m_sizeInitial.cy, info.ptMinTrackSize.y);
}

TEST(ResizableLayout, MissingControlIsNotRegistered)
{
    CResizingDialog dlg;
    BOOL added = TRUE;
    AfxPushModalAnswer("", [&](CWnd*) {
        added = dlg.AddControl(12345, RCF_MOVE_BOTH);
        return IDOK;
    });
    dlg.DoModal();
    EXPECT_FALSE(added);
    EXPECT_EQ(4, dlg.GetControlCount());
}

namespace {

const char kSizingScript[] = R"(
#define IDD_TEST_SIZE_LIMITS 9471

IDD_TEST_SIZE_LIMITS DIALOG 0, 0, 180, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
CAPTION "Size limits"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "A note that stretches with the window", 100, 7, 7, 166, 30
    DEFPUSHBUTTON "OK", IDOK, 68, 49, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 123, 49, 50, 14
END
)";

// A resizable dialog that keeps its opening size as its least, or leaves the limits to the
// class library.
class CSizeLimitsDialog : public CMyDialog {
public:
    explicit CSizeLimitsDialog(bool limited) : CMyDialog(9471), m_bLimited(limited) {}
    BOOL OnInitDialog() override
    {
        CMyDialog::OnInitDialog();
        if (m_bLimited) {
            m_bUseMinMaxInfo = TRUE;
            m_minMaxInfo.ptMinTrackSize = CPoint(m_sizeInitial.cx, m_sizeInitial.cy);
        }
        AddControl(100, RCF_STRETCH_BOTH);
        AddControl(IDOK, RCF_MOVE_BOTH);
        AddControl(IDCANCEL, RCF_MOVE_BOTH);
        return TRUE;
    }
    bool m_bLimited;
};

} // namespace

// The user cannot drag a dialog that keeps its opening size as its least any smaller, nor
// larger than the work area; one that does not is bound by the system's defaults only. The
// program still sizes either as it likes.
TEST(ResizableLayout, TheUserCannotDragADialogSmallerThanItsLimit)
{
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(kSizingScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const CSize workArea(work.right - work.left, work.bottom - work.top);
    const CSize leastWithCaption(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK));
    for (const bool limited : {true, false}) {
        SCOPED_TRACE(limited ? "limited" : "unlimited");
        CSizeLimitsDialog dlg(limited);
        CSize opened, least, most, dragged, programs;
        CRect okBefore, okDragged;
        AfxPushModalAnswer("Size limits", [&](CWnd* wnd) {
            QWidget* window = QtWidgetFromHwnd(wnd->GetSafeHwnd())->window();
            opened = CSize(window->width(), window->height());
            least = CSize(window->minimumWidth(), window->minimumHeight());
            most = CSize(window->maximumWidth(), window->maximumHeight());
            okBefore = ChildRect(wnd, IDOK);
            const QSize after = DragWindowCornerTo(window, QSize(1, 1));
            dragged = CSize(after.width(), after.height());
            okDragged = ChildRect(wnd, IDOK);
            wnd->SetWindowPos(nullptr, 0, 0, opened.cx - 40, opened.cy - 20, SWP_NOMOVE | SWP_NOZORDER);
            CRect rect;
            wnd->GetWindowRect(&rect);
            programs = rect.Size();
            return IDOK;
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(programs, CSize(opened.cx - 40, opened.cy - 20)) << "the program's own size";
        if (limited) {
            EXPECT_EQ(least, dlg.m_sizeInitial);
            EXPECT_EQ(opened, dlg.m_sizeInitial);
            EXPECT_EQ(most, workArea);
            EXPECT_EQ(dragged, opened);
            EXPECT_EQ(okDragged, okBefore) << "the buttons stay where they were";
        } else {
            EXPECT_EQ(least, leastWithCaption);
            EXPECT_EQ(dragged, leastWithCaption);
        }
    }
}

TEST(MyDialog, PlainF1SendsHelpOnce)
{
    CPlainDialog dlg;
    MSG f1 = {};
    f1.message = WM_KEYDOWN;
    f1.wParam = VK_F1;
    f1.lParam = 1;
    EXPECT_TRUE(dlg.TranslateAccelerators(&dlg, &f1));
    f1.lParam = 1 | (1 << 30); // auto-repeat
    EXPECT_FALSE(dlg.TranslateAccelerators(&dlg, &f1));
}

TEST(MyDialog, EndOfSessionCancelsAndSuppresses)
{
    CPlainDialog dlg;
    LRESULT answer = 0;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        answer = wnd->SendMessage(WM_QUERYENDSESSION);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(answer);
    EXPECT_TRUE(g_bSuppressDialogs);
    CPlainDialog later;
    EXPECT_EQ(IDCANCEL, later.DoModal());
    g_bSuppressDialogs = FALSE;
}

TEST(MyDialog, FirstShowNoticeIsAPrompt)
{
    AfxClearModalAnswers();
    GetMessageTypeStates().RemoveAll();
    CPlainDialog dlg;
    dlg.m_strNotice = "Double-click a ~animal~ to edit it";
    dlg.m_strNoticeKey = "TestNotice";
    CString noticeText;
    // The notice comes once the dialog is up (a posted command), before the
    // OK posted after it.
    AfxPushModalAnswer("Double-click", [&](CWnd* box) {
        box->GetDlgItemText(IDC_MSGBOX_TEXT, noticeText);
        box->CheckDlgButton(IDC_MSGBOX_CHECK, BST_CHECKED);
        ClickButton(box, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->PostMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    dlg.DoModal();
    EXPECT_EQ(0, noticeText.Find("Double-click a "));
    EXPECT_EQ(-1, noticeText.Find('~'));
    EXPECT_FALSE(IsMessageTypeEnabled("TestNotice", nullptr));
    GetMessageTypeStates().RemoveAll();
}

namespace {

CString g_popupText;

void RecordHelpPopup(CWnd*, const char* text, POINT) { g_popupText = text; }

} // namespace

TEST(MyDialog, ContextHelpShowsTheControlsHelpText)
{
    auto* pfnShown = g_pfnShowHelpPopup;
    g_pfnShowHelpPopup = &RecordHelpPopup;
    CPlainDialog dlg;
    LRESULT outside = 1, inside = 0;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        HWND text = ::GetDlgItem(wnd->GetSafeHwnd(), IDC_MSGBOX_TEXT);
        dlg.m_toolTip.SetToolTextForHwnd(text, "Where the ~Animal~ text goes\r\nAnd more");
        HELPINFO info = {};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = text;
        outside = wnd->SendMessage(WM_HELP, 0, (LPARAM)&info);
        g_nContextHelpMode = 1;
        inside = wnd->SendMessage(WM_HELP, 0, (LPARAM)&info);
        g_nContextHelpMode = 0;
        return IDOK;
    });
    dlg.DoModal();
    g_pfnShowHelpPopup = pfnShown;
    EXPECT_EQ(0, outside);
    EXPECT_EQ(1, inside);
    EXPECT_NE(-1, g_popupText.Find("And more"));
    EXPECT_EQ(-1, g_popupText.Find('~'));
}

namespace {

// The help popup open on the screen, or nullptr.
CHelpPopupWnd* OpenHelpPopup()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto* popup = dynamic_cast<CHelpPopupWnd*>(CWnd::FromHandlePermanent(QtHwndFromWidget(top))))
                return popup;
    return nullptr;
}

} // namespace

// With no "?" button on the title bar, Shift+F1 enters context help: the next click on
// a control opens the popup with that control's whole help text.
TEST(MyDialog, ShiftF1ThenAClickOnAControlShowsItsHelpPopup)
{
    CPlainDialog dlg;
    CString shown;
    bool modeAfter = true;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        HWND text = ::GetDlgItem(wnd->GetSafeHwnd(), IDC_MSGBOX_TEXT);
        dlg.m_toolTip.SetToolTextForHwnd(text, "Where the ~Animal~ text goes\r\nAnd more");
        HWND ok = ::GetDlgItem(wnd->GetSafeHwnd(), IDC_MSGBOX_PLACEHOLDER_RIGHT);
        ::SetFocus(ok);
        QWidget* control = QtWidgetFromHwnd(text);
        QTimer::singleShot(20, [control]() { ClickWidget(control); });
        PressKeyOn(QtWidgetFromHwnd(ok), Qt::Key_F1, Qt::ShiftModifier);
        PumpEventsFor(100);
        modeAfter = g_nContextHelpMode != 0;
        if (CHelpPopupWnd* popup = OpenHelpPopup()) {
            shown = popup->m_strText;
            GrabPicture(*popup, "help_popup_after_shift_f1");
            GrabPicture(dlg, "dialog_under_help_popup");
            popup->SendMessage(WM_CLOSE);
        }
        return IDOK;
    });
    dlg.DoModal();
    EXPECT_NE(-1, shown.Find("And more"));
    EXPECT_EQ(-1, shown.Find('~'));
    EXPECT_FALSE(modeAfter);
}

// A right-click on a control offers "What's This?" only when the control has a help
// text, and choosing it shows that text; a control without one shows no menu at all.
TEST(MyDialog, WhatsThisIsOfferedOnlyForAControlWithHelp)
{
    const struct {
        const char* name;
        const char* help;
        int menusLeft;
        const char* shown;
    } cases[] = {
        {"with help", "What the button does\r\nIn more words", 0, "In more words"},
        {"without help", nullptr, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlainDialog dlg;
        int menusLeft = -1;
        CString shown;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            HWND button = ::GetDlgItem(wnd->GetSafeHwnd(), IDC_MSGBOX_PLACEHOLDER_RIGHT);
            if (c.help != nullptr)
                dlg.m_toolTip.SetToolTextForHwnd(button, c.help);
            AfxPushMenuChoice(1);
            QWidget* widget = QtWidgetFromHwnd(button);
            const QPoint local(widget->width() / 2, widget->height() / 2);
            QContextMenuEvent event(QContextMenuEvent::Mouse, local, widget->mapToGlobal(local));
            QApplication::sendEvent(widget, &event);
            PumpEventsFor(100);
            menusLeft = AfxGetModalAnswerCount();
            AfxClearModalAnswers();
            if (CHelpPopupWnd* popup = OpenHelpPopup()) {
                shown = popup->m_strText;
                popup->SendMessage(WM_CLOSE);
            }
            return IDOK;
        });
        dlg.DoModal();
        EXPECT_EQ(c.menusLeft, menusLeft);
        if (c.help != nullptr)
            EXPECT_NE(-1, shown.Find(c.shown)) << static_cast<LPCTSTR>(shown);
        else
            EXPECT_TRUE(shown.IsEmpty()) << static_cast<LPCTSTR>(shown);
    }
}

namespace {

class CAcceleratedDialog : public CPlainDialog {
public:
    int commands = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 61500)
            ++commands;
        return CPlainDialog::OnCommand(wParam, lParam);
    }
};

} // namespace

TEST(MyDialog, OwnAcceleratorsTranslateKeys)
{
    CAcceleratedDialog dlg;
    ACCEL table[] = {{FVIRTKEY, VK_F5, 61500}};
    dlg.m_haccel = ::CreateAcceleratorTable(table, 1);
    ASSERT_NE(nullptr, dlg.m_haccel);
    BOOL translated = FALSE;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        MSG key = {};
        key.hwnd = wnd->GetSafeHwnd();
        key.message = WM_KEYDOWN;
        key.wParam = VK_F5;
        translated = dlg.PreTranslateMessage(&key);
        return IDOK;
    });
    dlg.DoModal();
    EXPECT_TRUE(translated);
    EXPECT_EQ(1, dlg.commands);
}
