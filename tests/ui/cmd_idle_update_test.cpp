// Command objects through real windows: a frame's menu items and toolbar
// buttons take their states from the command classes in the idle pass,
// the design-mode manager disables its commands there, and a dialog's
// controls follow their command classes on each idle kick.
#include "ui/cmd_base.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box_dlg.h"
#include "ui/my_dialog.h"
#include "ui/my_menu.h"
#include "ui/my_tool_bar.h"

#include "platform/gui/cmd_ui.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// The ids of this test's own commands must lie outside the design-mode set, since one test expects
// the plain button to stay enabled in that mode.
const UINT ID_TEST_PLAIN = 61100;
const UINT ID_TEST_CHECK = 61101;
const UINT ID_TEST_RENAMED = 61102;

struct Model {
    // Decides the enabled state of each command on the frame, since the check and renamed commands
    // inherit or call the plain IsEnabled.
    BOOL canRun = TRUE;
    BOOL ticked = TRUE;
    int runs = 0;
};

// CCmd needs only the name here. The command bodies that read the frame's model are defined after
// CTestFrame, where the type is complete.
class CTestFrame;

class CTestPlainCmd : public CCmd<CTestFrame> {
public:
    CTestPlainCmd(CTestFrame* target, UINT id, int kind) : CCmd<CTestFrame>(target, id, kind) {}
    BOOL IsEnabled() override;
    void Execute() override;
};

class CTestCheckCmd : public CTestPlainCmd {
public:
    using CTestPlainCmd::CTestPlainCmd;
    BOOL GetCheck() override;
};

class CTestRenamedCmd : public CTestPlainCmd {
public:
    using CTestPlainCmd::CTestPlainCmd;
    BOOL IsEnabled() override
    {
        // Set on each query, and before the enabled answer is known, so a disabled command gets
        // its text too.
        m_strText = "~Animal~ Details";
        return CTestPlainCmd::IsEnabled();
    }
};

class CTestFrame : public CFrameWnd {
public:
    Model model;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_CMD(ID_TEST_PLAIN, CTestPlainCmd, CMDKIND_PLAIN)
    ON_CMD(ID_TEST_CHECK, CTestCheckCmd, CMDKIND_CHECK)
    ON_CMD(ID_TEST_RENAMED, CTestRenamedCmd, CMDKIND_PLAIN)
    ON_CMD(ID_FILE_NEW, CTestPlainCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

BOOL CTestPlainCmd::IsEnabled() { return CCmdBase::IsEnabled() && m_pTarget->model.canRun; }

// The count is shared by all commands on the frame, so a 0 means that none of them ran.
void CTestPlainCmd::Execute() { ++m_pTarget->model.runs; }

BOOL CTestCheckCmd::GetCheck() { return m_pTarget->model.ticked; }

// Puts one set of command ids on both a menu and a toolbar of a real frame, so a change to the
// model can be followed in either place. The menu is read after an update forced by MenuState, the
// toolbar after an idle pass.
class IdleUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made on the heap and never deleted here: as in MFC, a CFrameWnd deletes itself once its
        // window is destroyed.
        frame = new CTestFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Commands"));
        CMyMenu* popup = new CMyMenu;
        popup->CreatePopupMenu();
        popup->AppendItem(MF_STRING, ID_TEST_PLAIN, "&Plain");
        popup->AppendItem(MF_STRING, ID_TEST_CHECK, "&Checked");
        popup->AppendItem(MF_STRING, ID_TEST_RENAMED, "Old text");
        popup->AppendItem(MF_STRING, ID_FILE_NEW, "&New");
        menu.CreateMenu();
        menu.m_bMenuBar = TRUE;
        menu.AppendPopup(MF_STRING, popup, "&Test");
        frame->SetMenu(&menu);
        ASSERT_TRUE(toolBar.CreateEx(frame));
        // The renamed command has a menu item only. The 3 passed below must match the length of
        // this array.
        const UINT buttons[] = {ID_TEST_PLAIN, ID_TEST_CHECK, ID_FILE_NEW};
        toolBar.SetButtons(buttons, 3);
        frame->ShowWindow(SW_SHOW);
        // Kept so that TearDown can put it back. Otherwise the application would go on pointing at
        // a destroyed frame.
        previousMain = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = frame;
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = previousMain;
        // The menu is a member of the fixture. It is taken off first because destroying a window
        // also destroys the menu attached to it.
        frame->SetMenu(nullptr);
        frame->DestroyWindow();
        // Cleared here as well, so a test that stops early in design mode does not affect the next
        // one.
        g_bDocFormDesignMode = FALSE;
    }
    CMyMenu* Popup() { return menu.GetSubMenu(0); }
    // Runs a fresh update before reading the flags, so a test may change the model and call this
    // at once without waiting for an idle pass. The result is a set of bits and has to be masked.
    UINT MenuState(UINT id)
    {
        AfxUpdateMenuCmdUI(Popup(), frame, TRUE);
        return ::GetMenuState(Popup()->m_hMenu, id, MF_BYCOMMAND);
    }
    CTestFrame* frame = nullptr;
    CMyMenu menu;
    CToolBar toolBar;
    CWnd* previousMain = nullptr;
};

TEST_F(IdleUpdateTest, MenuItemsFollowTheirCommands)
{
    EXPECT_FALSE(MenuState(ID_TEST_PLAIN) & MF_GRAYED);
    EXPECT_TRUE(MenuState(ID_TEST_CHECK) & MF_CHECKED);
    frame->model.canRun = FALSE;
    frame->model.ticked = FALSE;
    EXPECT_TRUE(MenuState(ID_TEST_PLAIN) & MF_GRAYED);
    EXPECT_FALSE(MenuState(ID_TEST_CHECK) & MF_CHECKED);
    // The text chosen by the command is applied with its terms expanded.
    MenuState(ID_TEST_RENAMED);
    CString text;
    Popup()->GetMenuString(ID_TEST_RENAMED, text, MF_BYCOMMAND);
    // Find gives -1 when nothing is found, so both marks are gone. The word that replaces the term
    // is not checked, only that the rest of the text survived.
    EXPECT_EQ(-1, text.Find('~'));
    EXPECT_NE(-1, text.Find("Details"));
}

TEST_F(IdleUpdateTest, ToolbarButtonsFollowTheIdlePass)
{
    AfxPumpUntilIdle();
    CToolBarCtrl& bar = toolBar.GetToolBarCtrl();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_PLAIN));
    EXPECT_TRUE(bar.IsButtonChecked(ID_TEST_CHECK));
    frame->model.canRun = FALSE;
    // The buttons keep their old state until an idle pass asks the commands again, so each change
    // to the model needs its own pump.
    AfxPumpUntilIdle();
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TEST_PLAIN));
    // The check command has no IsEnabled of its own and inherits the plain one, so canRun greys
    // this button as well.
    EXPECT_FALSE(bar.IsButtonEnabled(ID_TEST_CHECK));
    // Choosing a disabled command does nothing.
    frame->SendMessage(WM_COMMAND, ID_TEST_PLAIN);
    EXPECT_EQ(0, frame->model.runs);
    // No idle pass follows before the message is sent. The choice is judged by what the command
    // answers now, not by the button's last update.
    frame->model.canRun = TRUE;
    frame->SendMessage(WM_COMMAND, ID_TEST_PLAIN);
    EXPECT_EQ(1, frame->model.runs);
}

TEST_F(IdleUpdateTest, DesignModeDisablesItsCommands)
{
    AddDesignModeDisabledCommandIds();
    AfxPumpUntilIdle();
    CToolBarCtrl& bar = toolBar.GetToolBarCtrl();
    // Belonging to the set is not enough to disable a command; the flag must be on too.
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FILE_NEW));
    g_bDocFormDesignMode = TRUE;
    AfxPumpUntilIdle();
    EXPECT_FALSE(bar.IsButtonEnabled(ID_FILE_NEW));
    EXPECT_TRUE(bar.IsButtonEnabled(ID_TEST_PLAIN)); // not one of the 215
    EXPECT_TRUE(MenuState(ID_FILE_NEW) & MF_GRAYED);
    // canRun is still TRUE, so only the design-mode manager keeps the command from running.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(0, frame->model.runs);
    g_bDocFormDesignMode = FALSE;
    AfxPumpUntilIdle();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_FILE_NEW));
}

class CCmdDialog;

class CDialogButtonCmd : public CCmd<CCmdDialog> {
public:
    CDialogButtonCmd(CCmdDialog* target, UINT id, int kind) : CCmd<CCmdDialog>(target, id, kind) {}
    BOOL IsEnabled() override;
    void Execute() override {}
};

class CCmdDialog : public CMyDialog {
public:
    CCmdDialog() : CMyDialog(IDD_MESSAGEBOX) {}
    BOOL enable = TRUE;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCmdDialog, CMyDialog)
    ON_CMD(39916, CDialogButtonCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

BOOL CDialogButtonCmd::IsEnabled() { return CCmdBase::IsEnabled() && m_pTarget->enable; }

TEST(DialogIdleUpdate, ControlsFollowTheirCommands)
{
    // Both start at the opposite of what is expected, so the test fails if the answer function
    // never runs.
    BOOL before = FALSE, after = TRUE;
    CCmdDialog dlg;
    // Queued before DoModal, which calls the function while the dialog is open and ends with the
    // value it returns. The locals are captured by reference, so they must outlive the modal call.
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->SendMessage(WM_KICKIDLE);
        before = wnd->GetDlgItem(39916)->IsWindowEnabled();
        dlg.enable = FALSE;
        // The control follows the changed flag only at this second kick; setting the member does
        // not touch the window.
        wnd->SendMessage(WM_KICKIDLE);
        after = wnd->GetDlgItem(39916)->IsWindowEnabled();
        return IDOK;
    });
    dlg.DoModal();
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
}

} // namespace
