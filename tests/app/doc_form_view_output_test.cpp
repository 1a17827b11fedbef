// The lower pane's Print and Save Form As: the shown form for the displayed animal goes
// to the print dialog or the save dialog; a form name the register no longer knows is
// reported instead.
#include "app/app_command_ids.h"
#include "app/doc_form_view.h"
#include "app/doc_form_view_cmds.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/document_command_ids.h"
#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/doc_form_print_dlg.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "storage/reg.h"
#include "tests/app/lower_pane.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/recently_used_items.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

// RecentPdfPath is handed over as a plain function and can capture nothing, so the test passes it
// the path through this global.
std::string g_strRecentPdf;
CString RecentPdfPath(LPCTSTR) { return CString(g_strRecentPdf.c_str()); }

// The sample kennel in the main window, its first animal shown in the lower pane.
class DocFormViewOutput : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests use the four pointers
    // without checking them again.
    void SetUp() override
    {
        frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        auto* upper = dynamic_cast<CViewManager*>(frame->GetDocViewManager());
        records = upper != nullptr ? dynamic_cast<CRegView*>(upper->GetView(0)) : nullptr;
        ASSERT_NE(records, nullptr);
        records->m_wndList.SetFocus();
        // Home is sent to the list as a key press, so the first animal is selected by the list's
        // own key handling; the pump lets the rest of the window follow before the lower pane is
        // looked up.
        records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        AfxPumpUntilIdle();
        view = LowerPaneFormView(*frame);
        ASSERT_NE(view, nullptr);
        animals = records->GetRegister();
        ASSERT_NE(animals, nullptr);
    }

    // These point into the running program; the fixture owns none of them and deletes nothing.
    CMainFrame* frame = nullptr;
    CRegView* records = nullptr;
    CDocFormView* view = nullptr;
    CReg* animals = nullptr;
};

TEST_F(DocFormViewOutput, PrintAndSaveFormAsOpenTheirDialogsForTheShownForm)
{
    // the animal shows through the register's default form, the copperplate certificate
    view->GetFormWnd().UpdateWindow();
    AfxPumpUntilIdle();
    ASSERT_TRUE(view->GetFormWnd().IsLaidOut());
    const CString shownForm = view->GetCurrentFormName();
    EXPECT_STREQ(animals->GetConfig()->GetDefaultFormName(0), shownForm);

    const struct {
        UINT id;
        const char* caption;
        const char* picture;
    } cases[] = {
        {ID_FORM_PRINT, "Print Form - Animals", "lower-pane-print"},
        {ID_FORM_SAVE_AS, "Save Form As", "lower-pane-save-form-as"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CEnableRecorder state;
        state.m_nID = c.id;
        // Asks the view for the command's state as a menu would before showing it. TRUE means that
        // the view answers for this command, and the recorder keeps whether it was enabled.
        EXPECT_TRUE(view->OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &state, nullptr));
        EXPECT_EQ(TRUE, state.m_bEnabledNow);
        CString caption, formName;
        // The empty text lets this answer fit whichever box comes up, so a wrong dialog is
        // reported by its caption in the comparison below. The handler fills the two strings by
        // reference while the command is still running.
        AfxPushModalAnswer("", [&](CWnd* pWnd) {
            PumpEventsFor(30);
            pWnd->GetWindowText(caption);
            pWnd->GetDlgItemText(IDC_FORM_PRINT_FORM_NAME, formName);
            GrabPicture(*pWnd, c.picture);
            EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Escape));
            // The Escape key closes the dialog, so the handler must not hand back a result of its
            // own.
            return AFX_MODAL_KEEP_OPEN;
        });
        frame->SendMessage(WM_COMMAND, c.id, 0);
        AfxPumpUntilIdle();
        // An answer still waiting would mean that no dialog came up.
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_STREQ(c.caption, caption);
        EXPECT_STREQ(shownForm, formName);
    }

    // a form deleted behind the view's back: said so, nothing opens
    view->m_strFormName = "Gone Card";
    for (const auto& c : cases) {
        AfxPushModalAnswer("Invalid form name 'Gone Card'", IDOK);
        // Called directly, with TRUE for Save Form As and FALSE for Print. Only the message has an
        // answer waiting.
        view->PrintForm(c.id == ID_FORM_SAVE_AS);
        EXPECT_EQ(0, AfxGetModalAnswerCount());
    }
}

TEST_F(DocFormViewOutput, ThePrintButtonsDropDownPrintsARecentlyPrintedForm)
{
    view->GetFormWnd().UpdateWindow();
    AfxPumpUntilIdle();
    ASSERT_TRUE(view->GetFormWnd().IsLaidOut());
    // The program may still hold the sample kennel of an earlier test: its unasked
    // question is dropped, and the view shows the register's default form again.
    AfxClearModalAnswers();
    view->m_strFormName = animals->GetConfig()->GetDefaultFormName(0);
    const CString shownForm = view->GetCurrentFormName();
    const CString animalName = animals->GetRecordName(records->GetCurrentRecordNo());
    auto* doc = dynamic_cast<CRegDoc*>(animals->GetDocument());
    ASSERT_NE(doc, nullptr);
    // The test fills this list itself, and the drop-down command reads it to build its menu, so
    // both must use the same register position.
    CRecentlyUsedItems& recent = doc->GetDocSettings().GetRecentItemsList(animals->GetRegisterPosition());
    GrabPicture(*frame, "print-button-drop-down");

    QTemporaryDir folder;
    g_strRecentPdf = folder.filePath("recent.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&RecentPdfPath);
    // Boxes that no case prepares an answer for are closed with OK, so printing is not held up by
    // them.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    // With "Gone Card" and the shown form remembered, the menu has one item:
    // ID_DROP_DOWN_ITEM_FIRST prints it, and the next id is past the end and prints nothing.
    // Choice 0 is a menu left without choosing. With "Gone Card" alone there is nothing to offer,
    // so the print dialog opens.
    const struct {
        const char* name;
        // A null entry stands for the shown form, whose name is known only at run time.
        std::vector<const char*> remembered; // oldest first
        UINT choice;
        bool printed;
        const char* dialog; // the print dialog opens instead of the menu
    } cases[] = {
        // a deleted form is not offered: the menu holds one item
        {"a deleted form is left out", {"Gone Card", nullptr}, ID_DROP_DOWN_ITEM_FIRST + 1, false, nullptr},
        {"the chosen form prints at once", {"Gone Card", nullptr}, ID_DROP_DOWN_ITEM_FIRST, true, nullptr},
        {"nothing chosen prints nothing", {nullptr}, 0, false, nullptr},
        {"no form remembered is the Print command", {"Gone Card"}, 0, false, "Print Form - Animals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case leaves a PDF behind; unless it is removed, the third would seem to have
        // printed.
        QFile::remove(QString::fromStdString(g_strRecentPdf));
        recent.m_aItems.RemoveAll();
        for (const char* form : c.remembered)
            recent.Add(form != nullptr ? form : LPCTSTR(shownForm));
        // Stays empty when the case expects a menu, which is what the comparison with "" below
        // relies on.
        CString caption;
        if (c.dialog != nullptr)
            AfxPushModalAnswer(c.dialog, [&](CWnd* pWnd) {
                pWnd->GetWindowText(caption);
                return IDCANCEL;
            });
        else
            AfxPushMenuChoice(c.choice);
        frame->SendMessage(WM_COMMAND, ID_FORM_PRINT_DROPDOWN, 0);
        AfxPumpUntilIdle();
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_STREQ(c.dialog != nullptr ? c.dialog : "", caption);
        EXPECT_EQ(c.printed, QFile::exists(QString::fromStdString(g_strRecentPdf)));
        if (!c.printed)
            continue;
        QProcess text;
        // The "-" makes pdftotext write the text to its standard output, where it can be read
        // without another file.
        text.start("pdftotext", {QString::fromStdString(g_strRecentPdf), "-"});
        text.waitForFinished(60000);
        // Both the page text and the animal's name are put in capitals, so the match does not
        // depend on how the form sets the name.
        const std::string printed = text.readAllStandardOutput().toUpper().toStdString();
        EXPECT_NE(std::string::npos, printed.find(CString(animalName).MakeUpper().GetString())) << printed;
        ASSERT_GT(recent.GetCount(), 0);
        // Printing from the menu must leave the form at the front of the list, as the most recent
        // one.
        EXPECT_STREQ(shownForm, recent.GetAt(0));
    }
    // Both settings are global and would otherwise carry over to later tests in the same process.
    AfxSetUnansweredModalResult(FALSE);
    AfxSetPdfOutputPathProvider(nullptr);
}

} // namespace
