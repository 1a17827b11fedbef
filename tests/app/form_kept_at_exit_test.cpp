// The form the lower pane shows is remembered with the database when the program ends
// through Exit, as the pane's other settings are, and shown again when it is opened.
#include "app/ent_view_manager.h"
#include "app/main_frame.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "tests/app/lower_pane.h"
#include "tests/app/sample_kennel.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

TEST(FormKeptAtExit, TheFormChosenInTheLowerPaneIsRememberedThroughExit)
{
    const std::string path = ScratchPath("Kennel.gzk");
    ::unlink(path.c_str());
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    const int nAnimals = doc->GetAnimals().GetRegisterPosition();

    // Chosen as the Display button's menu chooses it.
    auto* lower = dynamic_cast<CViewManager*>(frame->m_wndSplitter.GetPane(1, 0));
    auto* display = lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
    ASSERT_NE(display, nullptr);
    const CString strChosen = "Record Details - General";
    display->ShowForm(0, strChosen);
    AfxPumpUntilIdle();
    ASSERT_NE(LowerPaneFormView(*frame), nullptr);
    ASSERT_STREQ(strChosen, LowerPaneFormView(*frame)->GetCurrentFormName());

    const HWND window = frame->GetSafeHwnd();
    frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    AfxPumpUntilIdle();
    ASSERT_FALSE(::IsWindow(window)) << "the program ends";
    MSG quit;
    EXPECT_TRUE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    CRegDocSettings remembered;
    ASSERT_TRUE(remembered.TransferWithRegistry(path.c_str(), TRUE));
    EXPECT_STREQ(strChosen, remembered.GetFormName(nAnimals, 0));
    EXPECT_EQ(0u, remembered.GetDataView(nAnimals));
    ::unlink(path.c_str());
}

} // namespace
