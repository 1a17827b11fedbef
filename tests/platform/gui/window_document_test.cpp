// The question before a modified document is closed, with the program's
// extensive-changes confirmation.
#include "window_test_support.h"

namespace {

// Tests what SaveModified asks and returns for a modified document, where help requests end up,
// and how a menu's texts and enabled states are refreshed. The document counts its saves instead
// of writing a file, so a test can tell a save from a mere TRUE result. Answers to message boxes
// are queued before the call that raises them. The help report and the text hook are global
// settings, so a test that installs one puts nullptr back at its end.
class CTestDoc : public CDocument {
public:
    BOOL m_saveWithoutAsking = FALSE;
    int m_saves = 0;
    BOOL ShouldSaveWithoutAsking() override { return m_saveWithoutAsking; }
    BOOL DoFileSave() override
    {
        ++m_saves;
        // A successful save leaves the document unmodified, so the counting version clears the
        // flag too.
        SetModifiedFlag(FALSE);
        return TRUE;
    }
};

using DocumentTest = WindowTest;

TEST_F(DocumentTest, SaveQuestionFollowsTheAnswers)
{
    // Only No to the first question on an extensively changed document leads to a second one. Yes
    // there saves after all: {TRUE, IDNO, IDYES, TRUE, 1} answers both boxes and counts one save.
    struct Case {
        BOOL extensive;
        int first;
        int second; // 0: no second question expected
        BOOL result;
        int saves;
    } cases[] = {
        {FALSE, IDYES, 0, TRUE, 1},  {FALSE, IDNO, 0, TRUE, 0},    {FALSE, IDCANCEL, 0, FALSE, 0},
        {TRUE, IDNO, IDNO, TRUE, 0}, {TRUE, IDNO, IDYES, TRUE, 1}, {TRUE, IDNO, IDCANCEL, FALSE, 0},
        {TRUE, IDYES, 0, TRUE, 1},
    };
    for (const Case& c : cases) {
        CTestDoc doc;
        // The document is a local variable, so the class library must not delete it.
        doc.m_bAutoDelete = FALSE;
        doc.SetTitle("Kennel.stx");
        doc.SetModifiedFlag(TRUE);
        doc.SetExtensiveChanges(c.extensive);
        AfxPushModalAnswer("Save changes to Kennel.stx?", c.first);
        if (c.second != 0)
            AfxPushModalAnswer("You appear to have made extensive changes", c.second);
        EXPECT_EQ(doc.SaveModified(), c.result) << c.extensive << " " << c.first << " " << c.second;
        EXPECT_EQ(doc.m_saves, c.saves);
        // An answer left in the queue means that an expected question was not asked.
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    }
}

TEST_F(DocumentTest, SavingWithoutAskingAndTheClearedFlags)
{
    CTestDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc.SaveModified()); // not modified: no question
    doc.SetModifiedFlag(TRUE);
    doc.m_saveWithoutAsking = TRUE;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(doc.m_saves, 1);
    // The save above has already cleared the modified flag, so the next call must drop this mark
    // although the document is unmodified by then.
    doc.SetExtensiveChanges(TRUE);
    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(doc.HasExtensiveChanges()); // cleared with the modified state
}

} // namespace

namespace {

// Shared by two tests; each clears it before it installs the recorder.
std::vector<DWORD_PTR> g_reportedHelpFailures;

void RecordHelpFailure(DWORD_PTR data) { g_reportedHelpFailures.push_back(data); }

TEST_F(DocumentTest, HelpFailuresGoToTheInstalledReport)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "help", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // no report installed: the class library's message, whatever the topic
    AfxPushModalAnswer("Failed to launch help.", IDOK);
    wnd.WinHelp(0x20070);
    g_reportedHelpFailures.clear();
    AfxSetHelpFailureReport(RecordHelpFailure);
    wnd.WinHelp(0x20067);
    wnd.WinHelp(0);
    AfxSetHelpFailureReport(nullptr);
    EXPECT_EQ(g_reportedHelpFailures, (std::vector<DWORD_PTR>{0x20067, 0}));
    wnd.DestroyWindow();
}

class CHelpRecordingWnd : public CWnd {
public:
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override { m_requests.push_back({dwData, nCmd}); }
    std::vector<std::pair<DWORD_PTR, UINT>> m_requests;
};

TEST_F(DocumentTest, ApplicationHelpRequestsGoThroughTheMainWindow)
{
    g_reportedHelpFailures.clear();
    AfxSetHelpFailureReport(RecordHelpFailure);
    AfxGetApp()->WinHelp(0x20070, 0x0001); // no main window yet: reported at once
    CHelpRecordingWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    AfxGetApp()->m_pMainWnd = &main;
    AfxGetApp()->WinHelp(0x20067, 0x0001);
    // Called without a command; the expected list shows that 0x0001 is filled in.
    AfxGetApp()->WinHelp(0);
    // Cleared before the window goes: the end of the main window would post a quit message, and
    // the pointer would outlive the local object.
    AfxGetApp()->m_pMainWnd = nullptr;
    AfxSetHelpFailureReport(nullptr);
    EXPECT_EQ(g_reportedHelpFailures, (std::vector<DWORD_PTR>{0x20070}));
    EXPECT_EQ(main.m_requests, (std::vector<std::pair<DWORD_PTR, UINT>>{{0x20067, 0x0001}, {0, 0x0001}}));
    main.DestroyWindow();
}

class CExpandTarget : public CCmdTarget {
protected:
    void OnUpdateItem(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExpandTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(7501, &CExpandTarget::OnUpdateItem)
END_MESSAGE_MAP()

TEST_F(DocumentTest, MenuItemTextsAreExpandedWhenUpdated)
{
    AfxSetResourceTextHook([](const CString& text) {
        CString t = text;
        t.Replace("~Animals~", "Dogs");
        return t;
    });
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7501, "~Animals~ List");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 7502, "Plain");
    CExpandTarget target;
    // TRUE also disables items for which the target has no handler, which is what happens to 7502.
    AfxUpdateMenuCmdUI(&menu, &target, TRUE);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("Dogs List"));
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);
    EXPECT_NE(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u); // no handler: disabled
    // Disabling an item must leave its check mark alone.
    EXPECT_NE(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, 0u);
    AfxSetResourceTextHook(nullptr);
}

} // namespace
