// Every test of the application starts where a new process would: the program one
// process holds for all its tests ends each test as the program ends, its main window
// and the database in it closed without asking, and the scripted answers and counts of
// modal windows that test left behind gone. A test that wants two databases in a row
// opens both itself.
#pragma once

#include "app/main_frame.h"
#include "platform/gui/document.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"

#include <gtest/gtest.h>

// Ends the program as it ends between two tests.
inline void EndProgramBetweenTests()
{
    AfxClearModalAnswers();
    AfxGetAnsweredModalTexts().RemoveAll();
    // As the test program's start sets it: a box no test answers ends at once.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    // A new process applies the kept placement to its first main window: so does the next
    // test's, which otherwise stays at the default size with its lower pane left without
    // height (and a form there never drawn, nor its first-show message queued).
    CMainFrame::s_bFirstActivation = TRUE;
    CWinApp* program = AfxGetApp();
    CWnd* mainWindow = program != nullptr ? program->m_pMainWnd : nullptr;
    if (mainWindow == nullptr || !::IsWindow(mainWindow->GetSafeHwnd()))
        return;
    if (auto* frame = dynamic_cast<CFrameWnd*>(mainWindow))
        if (CDocument* database = frame->GetActiveDocument())
            database->SetModifiedFlag(FALSE);
    mainWindow->DestroyWindow();
    // The quit the main window posts as it goes would end the next test's loops.
    MSG quit;
    while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

class CProgramEndListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { EndProgramBetweenTests(); }
};
