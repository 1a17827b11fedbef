// Configure > Text Styles: the list of the database's styles opens from the
// document's command, marks the standard ones, and an update made in it
// through the style dialog is kept on OK and dropped on Cancel; grabbed to a
// picture.
#include "render/text_style_dlg.h"
#include "render/text_styles_dlg.h"

#include "document/kn_doc.h"
#include "document/reg_doc_cmds.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "platform/gui/modal_answers.h"
#include "tests/render/render_test_support.h"
#include "tests/support/window_pictures.h"
#include "ui/list_or_combo_ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test its own loaded, unmodified document and an empty queue of modal answers. The
// tests queue a callback for each dialog, then run the command that opens it.
class TextStylesList : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
    void SetUp() override
    {
        // Cleared before and after each test, so an answer left over from one cannot reply to a
        // dialog of the next.
        AfxClearModalAnswers();
        m_doc.NotifyLoaded();
        // Comes after NotifyLoaded, so that a modified document later in the test can only be the
        // result of the update.
        m_doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override { AfxClearModalAnswers(); }

    // The Configure menu's command, as the main window passes it to the database.
    BOOL RunConfigureCommand() { return m_doc.OnCmdMsg(ID_REGDOC_TEXT_STYLES, CN_COMMAND, nullptr, nullptr); }

    // Compares GetItemName and not the text shown in the list, because the shown text of a
    // standard style also carries a '*'. Returns -1 when no item has the name.
    static int FindItem(CConfigObjectsDlg& list, const char* name)
    {
        for (int i = 0; i < list.m_list.GetCount(); ++i)
            if (list.GetItemName(i) == name)
                return i;
        return -1;
    }

    // SendMessage returns only when the button's handler has finished. If the handler opens a
    // modal dialog, that dialog has already closed when Click returns.
    static void Click(CWnd& dialog, UINT id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
    }

    CKnDoc m_doc;
};

// Two dialogs are nested: the list's callback presses Update, which opens the style dialog with
// its own callback. What the callbacks see is copied into locals and checked after the command
// returns. The second half repeats the update but cancels the list.
TEST_F(TextStylesList, TheConfigureCommandListsTheStylesAndKeepsAnUpdate)
{
    CString caption, logoItem, description, descriptionLabel, styleCaption;
    int items = 0;
    BOOL renameEnabled = TRUE;
    QImage picture;
    AfxPushModalAnswer("Configure Text Styles", [&](CWnd* wnd) {
        auto& list = *static_cast<CConfigObjectsDlg*>(wnd);
        wnd->GetWindowText(caption);
        items = list.m_list.GetCount();
        const int logo = FindItem(list, "Logo");
        EXPECT_GE(logo, 0);
        list.m_list.SetCurSel(logo);
        // SetCurSel does not notify the parent, so the selection message is sent by hand; the
        // description and the buttons follow from it.
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIG_OBJECTS_LIST, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list.m_list.GetSafeHwnd()));
        logoItem = CListOrComboRef(&list.m_list).GetItemText(logo);
        wnd->GetDlgItemText(IDC_CONFIG_OBJECTS_DESCRIPTION, description);
        // The label is reached as the window just before the description in the dialog's order.
        wnd->GetDlgItem(IDC_CONFIG_OBJECTS_DESCRIPTION)->GetWindow(GW_HWNDPREV)->GetWindowText(descriptionLabel);
        // Lets pending messages and idle work run, so that the Rename button has its final state
        // when it is read and the picture is grabbed.
        AfxPumpUntilIdle();
        renameEnabled = wnd->GetDlgItem(IDC_CONFIG_OBJECTS_RENAME)->IsWindowEnabled();
        picture = GrabPicture(*wnd, "text_styles_list");
        // Must be queued before the click, because the click does not return until the style
        // dialog has been answered and closed.
        AfxPushModalAnswer("", [&](CWnd* style) {
            style->GetWindowText(styleCaption);
            style->SetDlgItemText(IDC_TEXT_STYLE_SIZE, "20");
            // The callback closes the dialog through its own OK command and then returns
            // AFX_MODAL_KEEP_OPEN, so its return value does not end the dialog a second time.
            style->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        Click(*wnd, IDC_CONFIG_OBJECTS_UPDATE);
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(RunConfigureCommand());
    // No answers left means that both dialogs really opened and used theirs.
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the list was shown and the style edited";
    EXPECT_STREQ(caption, "Configure Text Styles");
    EXPECT_EQ(items, 124) << "every standard style";
    EXPECT_NE(logoItem.Find('*'), -1) << "a standard style is marked: " << LPCTSTR(logoItem);
    EXPECT_STREQ(description, "Times New Roman, 18 pt, Italic");
    EXPECT_STREQ(descriptionLabel, "Selected text style:");
    EXPECT_FALSE(renameEnabled) << "a standard style keeps its name";
    EXPECT_NE(styleCaption.Find("Logo"), -1) << LPCTSTR(styleCaption);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width() / 2, picture.height() / 2)), 500) << "the names are shown";

    CString stored;
    ASSERT_TRUE(m_doc.GetTextStyles()->GetTexts().Lookup("Logo", stored));
    // Only the size went from 18 to 20; the face and the italic came through the style dialog
    // unchanged.
    EXPECT_STREQ(stored, "Times New Roman,20,Italic");
    EXPECT_TRUE(m_doc.IsModified());

    // Cancel drops what was changed in the list.
    AfxPushModalAnswer("Configure Text Styles", [&](CWnd* wnd) {
        auto& list = *static_cast<CConfigObjectsDlg*>(wnd);
        list.m_list.SetCurSel(FindItem(list, "Logo"));
        AfxPushModalAnswer("", [&](CWnd* style) {
            style->SetDlgItemText(IDC_TEXT_STYLE_SIZE, "30");
            style->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        Click(*wnd, IDC_CONFIG_OBJECTS_UPDATE);
        // The style dialog was accepted with 30, but the list around it is cancelled, so the
        // document must keep the 20 stored earlier.
        return IDCANCEL;
    });
    RunConfigureCommand();
    ASSERT_TRUE(m_doc.GetTextStyles()->GetTexts().Lookup("Logo", stored));
    EXPECT_STREQ(stored, "Times New Roman,20,Italic");
}

} // namespace
