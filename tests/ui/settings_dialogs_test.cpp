// Settings dialogs, sheets and pages exchanging a module's settings, and the
// save question at exit.
#include "ui/settings_dialogs.h"

#include "platform/core/win_resource.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_styles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const UINT kSettingsTemplate = 7920;
const int kLitterEdit = 7921;

int g_nLitterSize = 6;
int g_nRegistrySaves = 0;

class CLitterDlg;
class CLitterPage;

struct LitterValues {
    int litterSize = 0;
};
LitterValues* ValuesOf(CWnd* window);

BOOL LitterSettings(CWnd* window, BOOL load)
{
    if (window == nullptr) {
        if (!load)
            ++g_nRegistrySaves;
        return FALSE;
    }
    LitterValues* values = ValuesOf(window);
    if (values == nullptr)
        return FALSE;
    if (load) {
        values->litterSize = g_nLitterSize;
        return FALSE;
    }
    return AssignSettingInt(&g_nLitterSize, values->litterSize, TRUE);
}

void RegisterTemplate()
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    info.cx = 120;
    info.cy = 50;
    info.caption = "Litters";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    DialogItemInfo edit;
    edit.className = "EDIT";
    edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    edit.x = 5;
    edit.y = 5;
    edit.cx = 40;
    edit.cy = 12;
    edit.id = kLitterEdit;
    info.items.push_back(edit);
    static std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    AfxRegisterResource(RT_DIALOG, kSettingsTemplate, bytes.data(), static_cast<DWORD>(bytes.size()));
}

class CLitterDlg : public CSettingsDlg, public LitterValues {
public:
    CLitterDlg() : CSettingsDlg(kSettingsTemplate, LitterSettings) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CSettingsDlg::DoDataExchange(pDX);
        DDX_Text(pDX, kLitterEdit, litterSize);
    }
};

class CLitterPage : public CSettingsPage, public LitterValues {
public:
    CLitterPage() : CSettingsPage(kSettingsTemplate, LitterSettings) {}
};

LitterValues* ValuesOf(CWnd* window) { return dynamic_cast<LitterValues*>(window); }

class SettingsDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterTemplate();
        // Once a process: a second entry of the same callback (the suite run again, as
        // --gtest_repeat does) would save the settings twice.
        static const bool s_bAdded = (AddSettingsCallback(LitterSettings), true);
        (void)s_bAdded;
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        g_nLitterSize = 6;
        g_bSettingsChanged = FALSE;
        g_nRegistrySaves = 0;
    }
    void TearDown() override { g_bSettingsChanged = FALSE; }
};

int RunWithField(CWnd** seen, const char* text, int button)
{
    AfxPushModalAnswer("", [=](CWnd* wnd) {
        if (seen != nullptr)
            *seen = wnd;
        if (text != nullptr)
            wnd->SetDlgItemText(kLitterEdit, text);
        wnd->SendMessage(WM_COMMAND, static_cast<WPARAM>(button));
        return AFX_MODAL_KEEP_OPEN;
    });
    return 0;
}

TEST_F(SettingsDialogsTest, DialogShowsTheSettingAndTakesItBackOnOK)
{
    CLitterDlg dialog;
    CString shown;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetDlgItemText(kLitterEdit, shown);
        wnd->SetDlgItemText(kLitterEdit, "9");
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("6", shown);
    EXPECT_EQ(9, g_nLitterSize);
    EXPECT_TRUE(g_bSettingsChanged);
}

TEST_F(SettingsDialogsTest, CancelChangesNothingAndUnchangedOkMarksNothing)
{
    {
        CLitterDlg dialog;
        RunWithField(nullptr, "12", IDCANCEL);
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(6, g_nLitterSize);
        EXPECT_FALSE(g_bSettingsChanged);
    }
    {
        CLitterDlg dialog;
        RunWithField(nullptr, nullptr, IDOK);
        EXPECT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(6, g_nLitterSize);
        EXPECT_FALSE(g_bSettingsChanged);
    }
}

TEST_F(SettingsDialogsTest, SheetExchangesOnlyItsSettingsPages)
{
    CSettingsSheet sheet("Preferences");
    CLitterPage litters;
    CMyPropertyPage plain(kSettingsTemplate);
    sheet.AddPage(&plain);
    sheet.AddPage(&litters);
    EXPECT_FALSE(sheet.ExchangePages(TRUE));
    EXPECT_EQ(6, litters.litterSize);
    litters.litterSize = 4;
    EXPECT_TRUE(sheet.ExchangePages(FALSE));
    EXPECT_EQ(4, g_nLitterSize);
    EXPECT_TRUE(g_bSettingsChanged);

    g_bSettingsChanged = FALSE;
    AfxPushModalAnswer("", IDCANCEL);
    litters.litterSize = 0;
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(4, litters.litterSize);
    EXPECT_EQ(4, g_nLitterSize);
    EXPECT_FALSE(g_bSettingsChanged);
}

TEST_F(SettingsDialogsTest, SaveQuestionAtExit)
{
    AfxGetAnsweredModalTexts().RemoveAll();
    EXPECT_TRUE(PromptSaveChangedSettings(TRUE));
    EXPECT_EQ(0, AfxGetAnsweredModalTexts().GetSize());
    EXPECT_EQ(0, g_nRegistrySaves);

    g_bSettingsChanged = TRUE;
    AfxPushModalAnswer("Settings have been changed", IDCANCEL);
    EXPECT_FALSE(PromptSaveChangedSettings(TRUE));
    EXPECT_TRUE(g_bSettingsChanged);
    AfxPushModalAnswer("Settings have been changed", IDNO);
    EXPECT_TRUE(PromptSaveChangedSettings(TRUE));
    EXPECT_TRUE(g_bSettingsChanged);
    EXPECT_EQ(0, g_nRegistrySaves);
    AfxPushModalAnswer("Settings have been changed", IDYES);
    EXPECT_TRUE(PromptSaveChangedSettings(TRUE));
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_EQ(1, g_nRegistrySaves);

    // Closing the main window saves without asking.
    g_bSettingsChanged = TRUE;
    int before = AfxGetModalAnswerCount();
    EXPECT_TRUE(PromptSaveChangedSettings(FALSE));
    EXPECT_EQ(before, AfxGetModalAnswerCount());
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_EQ(2, g_nRegistrySaves);
}

} // namespace
