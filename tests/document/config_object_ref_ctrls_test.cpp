// The reference controls with which a dialog names a configuration object: the names
// offered beside an edit button level with them, the name taken back on OK, and the
// edit button reached with Tab and pressed with Space.
#include "document/config_object_ref_ctrls.h"
#include "document/kn_doc.h"
#include "tests/document/config_test_kind.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_dialog.h"

#include <algorithm>
#include <vector>

namespace {

// These numbers are repeated as literals in the script below, so a change here has to be made
// there as well.
constexpr UINT IDD_REF_TEST = 7602;
constexpr UINT IDC_REF_NAME = 7603;
constexpr UINT IDC_REF_EDIT = 7604;

void RegisterRefTestTemplate()
{
    // Adds the template once per process. The flag is set after the assertion, so a registration
    // that failed is tried again by the next test.
    static bool registered = false;
    if (registered)
        return;
    static const char* const kScript = R"(
7602 DIALOGEX 0, 0, 220, 70
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Print Test Page"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "&Setting:", -1, 7, 9, 40, 8
    COMBOBOX 7603, 50, 7, 110, 80, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    PUSHBUTTON "&Edit...", 7604, 165, 4, 48, 20
    DEFPUSHBUTTON "OK", 1, 108, 48, 50, 14
    PUSHBUTTON "Cancel", 2, 163, 48, 50, 14
END
)";
    CString error;
    ASSERT_TRUE(AfxRegisterResourceScript(kScript, TestSourceDir(), &error)) << LPCTSTR(error);
    registered = true;
}

// A dialog that names a test setting, as a print dialog names its paper configuration.
class CRefTestDlg : public CMyDialog {
public:
    CRefTestDlg(CRegDoc* pDoc, CTestSettingMapMgr& settings)
        : CMyDialog(IDD_REF_TEST, nullptr), m_ctrls(pDoc), m_pDoc(pDoc), m_settings(settings)
    {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Runs when the dialog opens and again on OK: the exchange fills the list and selects
        // m_strName the first time, and writes the chosen name back the second.
        CMyDialog::DoDataExchange(pDX);
        m_settings.ExchangeRefCtrls(pDX, IDC_REF_NAME, IDC_REF_EDIT, m_ctrls, m_strName, m_pDoc, 0, m_nFlags);
    }

    CRegDocConfigObjectRefCtrls m_ctrls;
    CString m_strName;
    UINT m_nFlags = 0;
    // The notices the edit button posted after a change, and the id they named.
    int m_nEditedNotices = 0;
    WPARAM m_nNoticeId = 0;

protected:
    LRESULT OnObjectEdited(WPARAM wParam, LPARAM)
    {
        ++m_nEditedNotices;
        m_nNoticeId = wParam;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    CRegDoc* m_pDoc;
    CTestSettingMapMgr& m_settings;
};

BEGIN_MESSAGE_MAP(CRefTestDlg, CMyDialog)
    ON_MESSAGE(WM_CONFIG_OBJECT_EDITED, &CRefTestDlg::OnObjectEdited)
END_MESSAGE_MAP()

class ConfigObjectRefCtrls : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestSettingsTemplate();
        RegisterRefTestTemplate();
        AfxClearModalAnswers();
        m_settings.SetDocument(&m_doc);
        m_settings.Store("Fixed", "fixed", 1);
        m_settings.Store("Alpha", "first", 3);
        m_settings.Store("beta", "second", 4);
        // Cleared after the objects are stored, so that a mark found later comes from the dialog.
        m_doc.SetModifiedFlag(FALSE);
        CTestSetting::Editor() = nullptr;
    }
    void TearDown() override
    {
        // The editor function holds references to locals of the test that set it, so it must not
        // survive into the next test.
        CTestSetting::Editor() = nullptr;
        AfxClearModalAnswers();
    }

    // Runs the dialog; `user` acts in it and answers how it ends.
    INT_PTR Run(CRefTestDlg& dialog, std::function<int(CRefTestDlg&)> user)
    {
        // DoModal blocks, so the answer is queued before it. It is matched by caption, which must
        // equal the CAPTION in the template.
        AfxPushModalAnswer("Print Test Page", [user](CWnd* wnd) { return user(*dynamic_cast<CRefTestDlg*>(wnd)); });
        return dialog.DoModal();
    }
    static int PressOK(CWnd& dialog)
    {
        dialog.SendMessage(WM_COMMAND, IDOK);
        // If OK closed the dialog, its own result stands and nothing more is to be done. If the
        // dialog is still open, IDCANCEL ends it, so a refused OK fails the test instead of
        // hanging it.
        return dialog.ContinueModal() ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
    }

    CKnDoc m_doc;
    CTestSettingMapMgr m_settings;
};

TEST_F(ConfigObjectRefCtrls, TheNamesStandBesideTheirEditButton)
{
    CRefTestDlg dialog(&m_doc, m_settings);
    dialog.m_strName = "beta";
    std::vector<CString> items;
    CString shown;
    CRect combo, button;
    QImage picture;
    BOOL stayedOpen = TRUE;
    // The controls are read while the dialog runs, because their windows are gone once DoModal
    // returns.
    ASSERT_EQ(IDOK, Run(dialog, [&](CRefTestDlg& d) {
                  CListOrComboRef names(&d.m_ctrls.m_combo);
                  for (int i = 0; i < names.GetCount(); ++i)
                      items.push_back(names.GetItemText(i));
                  shown = d.m_ctrls.GetSelectedName();
                  d.m_ctrls.m_combo.GetWindowRect(&combo);
                  d.m_ctrls.m_editButton.GetWindowRect(&button);
                  picture = GrabPicture(d, "config_object_ref_ctrls");
                  const int result = PressOK(d);
                  stayedOpen = result != AFX_MODAL_KEEP_OPEN;
                  return result;
              }));
    EXPECT_TRUE(dialog.m_ctrls.IsComboMode());
    // Compare goes by character code, so capitals come first: 'F' is 70 and 'b' is 98. The combo's
    // own sort order therefore does not matter here.
    std::sort(items.begin(), items.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    EXPECT_EQ((std::vector<CString>{"Alpha", "Fixed", "beta"}), items);
    EXPECT_STREQ("beta", shown);
    EXPECT_FALSE(stayedOpen);
    EXPECT_STREQ("beta", dialog.m_strName);
    // The button stands level with the combo's edit box.
    EXPECT_EQ(combo.top, button.top);
    EXPECT_EQ(combo.bottom, button.bottom);
    // Choosing a name changes the dialog's string, not the collection, so the database stays
    // unmarked.
    EXPECT_FALSE(m_doc.IsModified());
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(70, 8, 100, 20)), 30) << "the name shows in the box";
}

TEST_F(ConfigObjectRefCtrls, UsedWithTheKeyboard)
{
    CRefTestDlg dialog(&m_doc, m_settings);
    dialog.m_strName = "Alpha";
    BOOL buttonFocused = FALSE;
    CString caption;
    // Returning FALSE cancels the edit; the caption alone shows which object was opened.
    CTestSetting::Editor() = [&](CTestSetting&, const char* editorCaption, BOOL) {
        caption = editorCaption;
        return FALSE;
    };
    Run(dialog, [&](CRefTestDlg& d) {
        // The window must be visible to take the focus and the keys.
        d.ShowWindow(SW_SHOW);
        d.m_ctrls.m_combo.SetFocus();
        PressKeyIn("Print Test Page", Qt::Key_Tab);
        // Events are pumped so that the focus change has taken place before it is read.
        PumpEventsFor(20);
        buttonFocused = CWnd::GetFocus() == &d.m_ctrls.m_editButton;
        // Space presses the focused button: the selected object's editor opens.
        PressKeyIn("Print Test Page", Qt::Key_Space);
        PumpEventsFor(50);
        return IDCANCEL;
    });
    EXPECT_TRUE(buttonFocused) << "Tab goes from the name to its edit button";
    EXPECT_STREQ("'Alpha' Test Setting Properties", caption);
}

} // namespace
