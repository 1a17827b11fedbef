// The program as a breeder first meets it: started as InitInstance starts it, on a new
// database that holds the sample kennel, with the menus in the breeder's words.
#pragma once

#include "app/kn_app.h"
#include "app/kn_command_line_info.h"
#include "app/main_frame.h"
#include "app/preferences.h"
#include "app/reg_view.h"
#include "app/shell_globals.h"
#include "app/view_manager.h"
#include "platform/gui/menu.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "tests/app/started_program.h"
#include "tests/document/doc_test_util.h"
#include "tests/fields_ui/dialog_test_util.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// The main window over the sample kennel; null (with a failure) when it did not open.
inline CMainFrame* OpenSampleKennel()
{
    CKnApp& program = StartedProgram();
    AfxClearModalAnswers();
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
    GetCommandLineInfo().Reset();
    g_bLoadLastFile = FALSE;
    AfxPushModalAnswer(kNewDatabaseQuestion, [](CWnd* dlg) {
        Press(dlg, 40031);
        return PressOk(dlg);
    });
    EXPECT_TRUE(program.OpenFirstDatabase());
    auto* frame = dynamic_cast<CMainFrame*>(program.m_pMainWnd);
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr)
        return nullptr;
    // As the start-up does once the database is open.
    frame->RebuildMainMenu();
    frame->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    return frame;
}

// The record list of the main window's upper pane; null when there is none.
inline CRegView* RecordListOf(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

// The main window over the sample kennel, 1000 by 760 pixels, its record list with the
// keyboard; the database is left unchanged at the end, so that nothing asks to save it.
class SampleKennelWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = OpenSampleKennel();
        ASSERT_NE(m_frame, nullptr);
        m_frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        m_records = RecordListOf(*m_frame);
        ASSERT_NE(m_records, nullptr);
        m_frame->ActivateFrame();
        m_records->m_wndList.SetFocus();
        AfxPumpUntilIdle();
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        if (m_frame != nullptr && m_frame->GetActiveDocument() != nullptr)
            m_frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    }

    CMainFrame* m_frame = nullptr;
    CRegView* m_records = nullptr;
};

struct MenuCommand {
    UINT id = 0;
    std::string path;
};

inline void CollectMenuCommands(CMenu* menu, const std::string& path, std::vector<MenuCommand>& commands)
{
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        CString text;
        menu->GetMenuString(UINT(pos), text, MF_BYPOSITION);
        const std::string here = path + "/" + std::string(static_cast<LPCTSTR>(text));
        if (CMenu* sub = menu->GetSubMenu(pos); sub != nullptr) {
            CollectMenuCommands(sub, here, commands);
            continue;
        }
        const UINT id = menu->GetMenuItemID(pos);
        if (id != 0 && id != UINT(-1))
            commands.push_back({id, here});
    }
}

// The commands of the main menu that may open a window and leave the program, its
// database and its animals as they were: not New, Open, Exit, Delete, the recent files
// or the Help entries that start the browser (About and Tip of the Day stay).
inline std::vector<MenuCommand> WindowCommands(CMainFrame* frame)
{
    constexpr UINT kAbout = 57664;
    constexpr UINT kTipOfTheDay = 33187;
    // Design mode opens no window and locks most commands until it is left again.
    constexpr UINT kDesignMode = 33154;
    const std::set<UINT> skipped = {57600, 57601, 57665, 33215, 33216, kDesignMode};
    std::vector<MenuCommand> all, commands;
    CollectMenuCommands(frame->GetMenu(), "", all);
    EXPECT_GT(all.size(), 20u);
    for (const MenuCommand& command : all) {
        const bool help = command.path.rfind("/&Help", 0) == 0 && command.id != kAbout && command.id != kTipOfTheDay;
        if (!help && skipped.count(command.id) == 0 && !(command.id >= 0xE110 && command.id <= 0xE11F))
            commands.push_back(command);
    }
    return commands;
}
