// The lower pane's form commands that work on the shown form as a whole.
// Database > Export > Displayed Form: the form goes into a small database of its own,
// through the question and the "Export Form" file dialog, and another database imports
// it back box by box; No, Cancel and a failing save write nothing and keep a file
// already there. Form > Printer/Paper Properties: the configuration the form prints with
// is edited in place; a form or configuration that cannot be found or read is reported.
#include "app/app_command_ids.h"
#include "app/doc_form_view.h"
#include "app/doc_form_view_cmds.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "boxes/box.h"
#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "document/kn_doc_map_mgr.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "document/select_import_config_items_dlg.h"
#include "forms/doc_form.h"
#include "forms/doc_form_map_mgr.h"
#include "platform/core/file_faults.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "render/printer_config.h"
#include "render/printer_config_dlg.h"
#include "storage/reg.h"
#include "tests/app/lower_pane.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/type_into.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/list_or_combo_ref.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString TextOf(const CConfigObjectMapMgr& collection, const char* name)
{
    CString text;
    collection.GetTexts().Lookup(name, text);
    return text;
}

// Characters typed at the focus of a window, each as a key with its text.
void TypeText(QWidget* focus, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(focus, &release);
    }
    QCoreApplication::processEvents();
}

// The sample kennel in the main window, its first animal shown in the lower pane.
class FormExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1000, 760);
        AfxPumpUntilIdle();
        auto* upper = dynamic_cast<CViewManager*>(frame->GetDocViewManager());
        auto* records = upper != nullptr ? dynamic_cast<CRegView*>(upper->GetView(0)) : nullptr;
        ASSERT_NE(records, nullptr);
        records->m_wndList.SetFocus();
        records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
        AfxPumpUntilIdle();
        view = LowerPaneFormView(*frame);
        ASSERT_NE(view, nullptr);
        animals = records->GetRegister();
        ASSERT_NE(animals, nullptr);
        forms = GetDocFormCollection(animals, TRUE);
        ASSERT_NE(forms, nullptr);
    }
    void TearDown() override
    {
        AfxFailNthFileCall(0);
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        AfxClearModalAnswers();
    }

    // The export's question, answered from the keyboard: Enter (Yes, the default) or Esc.
    void AnswerQuestion(bool yes, QImage* picture = nullptr)
    {
        AfxPushModalAnswer("The 'Export Form' feature is used", [yes, picture](CWnd* box) {
            PumpEventsFor(30);
            CString caption;
            box->GetWindowText(caption);
            if (picture != nullptr)
                *picture = GrabPicture(*box, "export_form_question");
            EXPECT_TRUE(PressKeyIn(caption, yes ? Qt::Key_Y : Qt::Key_N, Qt::AltModifier)) << caption.GetString();
            return AFX_MODAL_KEEP_OPEN;
        });
    }

    // Sends the command as the menu does.
    void RunExport() { frame->SendMessage(WM_COMMAND, ID_FORM_EXPORT, 0); }

    BOOL Enabled(UINT id)
    {
        CEnableRecorder state;
        state.m_nID = id;
        EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr));
        return state.m_bEnabledNow;
    }
    BOOL ExportEnabled() { return Enabled(ID_FORM_EXPORT); }

    CMainFrame* frame = nullptr;
    CDocFormView* view = nullptr;
    CReg* animals = nullptr;
    CDocFormMapMgr* forms = nullptr;
    ScratchDirectory scratch{"form-export"};
};

TEST_F(FormExport, TheShownFormIsExportedAndImportedIntoAnotherDatabaseBoxByBox)
{
    EXPECT_EQ(TRUE, ExportEnabled());
    // a form being designed is not exported
    g_bDocFormDesignMode = TRUE;
    EXPECT_EQ(FALSE, ExportEnabled());
    g_bDocFormDesignMode = FALSE;

    // The user has changed the shown form: its first box coloured and renamed, its last one gone.
    const CString name = view->GetCurrentFormName();
    ASSERT_FALSE(name.IsEmpty());
    CDocForm changed;
    ASSERT_TRUE(changed.LoadFromString(forms->GetFormText(name)));
    ASSERT_GT(changed.GetBoxCount(), 2);
    changed.GetBox(0)->m_data.m_crBackColour = RGB(200, 230, 255);
    changed.GetBox(0)->m_data.m_strName = "Exported Heading";
    changed.DeleteBox(changed.GetBoxCount() - 1);
    const CString changedText = changed.SaveToString();
    forms->SetObject(name, changedText, 7);
    frame->GetActiveDocument()->UpdateAllViews(nullptr);
    AfxPumpUntilIdle();

    const std::string path = scratch.PathOf("Certificate.gzk");
    QImage question;
    AnswerQuestion(true, &question);
    QString caption, accept;
    QStringList filters;
    AfxPushFileDialogUser([&](CFileDialog&) {
        auto* shown = qobject_cast<QFileDialog*>(VisibleWindowTitled("Export Form"));
        ASSERT_NE(shown, nullptr);
        caption = shown->windowTitle();
        filters = shown->nameFilters();
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == "Export")
                accept = button->text();
        shown->setDirectory(QString::fromStdString(scratch.Path().string()));
        PumpEventsFor(100);
        auto* nameEdit = qobject_cast<QLineEdit*>(shown->focusWidget());
        ASSERT_NE(nameEdit, nullptr);
        nameEdit->clear();
        TypeText(nameEdit, "Certificate.gzk");
        shown->grab().save(QString::fromStdString(PicturePath("export_form_file_dialog.png")));
        PressKeyOn(nameEdit, Qt::Key_Return);
    });
    RunExport();
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_FALSE(question.isNull());
    EXPECT_EQ("Export Form", caption);
    EXPECT_EQ("Export", accept);
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_EQ("Animal Database files (*.gzk)", filters.first());
    ASSERT_TRUE(std::filesystem::exists(path));
    // the database shown is left as it was: its path, its forms
    EXPECT_STRNE(frame->GetActiveDocument()->GetPathName(), path.c_str());
    EXPECT_STREQ(changedText, forms->GetFormText(name));

    // Another database imports the animals' forms from the exported file, choosing
    // from what it holds: the one form and nothing else.
    CKnDoc other;
    other.NotifyLoaded();
    CDocFormMapMgr* otherForms = GetDocFormCollection(&other.GetAnimals(), TRUE);
    ASSERT_NE(otherForms, nullptr);
    AfxPushFileDialogAnswer(path.c_str());
    AfxPushModalAnswer("Do you want to:", [](CWnd* wnd) {
        wnd->CheckRadioButton(IDC_IMPORT_CONFIG_ALL, IDC_IMPORT_CONFIG_SELECT, IDC_IMPORT_CONFIG_SELECT);
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    std::vector<CString> offered;
    AfxPushModalAnswer("Please select the configuration item", [&](CWnd* wnd) {
        auto& dialog = dynamic_cast<CSelectImportConfigItemsDlg&>(*wnd);
        CListOrComboRef list(&dialog.m_list);
        for (int i = 0; i < list.GetCount(); ++i) {
            offered.push_back(list.GetItemText(i));
            dialog.m_list.SendMessage(LB_SETSEL, TRUE, i);
        }
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(dialog.GetDlgItem(IDOK)->GetSafeHwnd()));
        return AFX_MODAL_KEEP_OPEN;
    });
    other.ImportConfigData(KNDOC_MAPMGR_ANIMAL_DOC_FORMS);
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    ASSERT_EQ(1u, offered.size());
    EXPECT_STREQ(name, offered[0]);

    CDocForm imported;
    ASSERT_TRUE(imported.LoadFromString(otherForms->GetFormText(name)));
    ASSERT_EQ(changed.GetBoxCount(), imported.GetBoxCount());
    for (int i = 0; i < changed.GetBoxCount(); ++i) {
        SCOPED_TRACE(changed.GetBox(i)->m_data.m_strName.GetString());
        EXPECT_TRUE(changed.GetBox(i)->m_data.IsEqual(imported.GetBox(i)->m_data));
        EXPECT_STREQ(changed.GetBox(i)->SaveToString(), imported.GetBox(i)->SaveToString());
    }
    EXPECT_STREQ(changedText, otherForms->GetFormText(name));
    int image = -1;
    EXPECT_TRUE(otherForms->GetValues().Lookup(name, image));
    EXPECT_EQ(7, image);

    // The exported file holds no animals and no contacts.
    std::unique_ptr<CKnDoc> opened = other.OpenImportSource(path.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(0, opened->GetAnimals().GetAllocationMap().GetCount());
    EXPECT_EQ(0, opened->GetContacts().GetAllocationMap().GetCount());
    EXPECT_EQ(1, GetDocFormCollection(&opened->GetAnimals(), TRUE)->GetCount());
}

TEST_F(FormExport, NoCancelAndAFailingSaveLeaveTheFileThereAsItWas)
{
    const std::string path = scratch.PathOf("Kept.gzk");
    {
        std::ofstream(path, std::ios::binary) << "the user's own file";
    }
    const std::string before = FileBytes(path);
    // the names in the folder, in order
    auto folderEntries = [&] {
        std::set<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            sorted.insert(entry.path().filename().string());
        std::string names;
        for (const std::string& name : sorted)
            names += (names.empty() ? "" : " ") + name;
        return names;
    };

    // No to the question: no file dialog
    AnswerQuestion(false);
    RunExport();
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());

    // Cancel in the file dialog
    AnswerQuestion(true);
    AfxPushFileDialogAnswer("");
    RunExport();
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_EQ(before, FileBytes(path));
    EXPECT_EQ("Kept.gzk", folderEntries());

    // Each file call of the save failing in turn: the save says so, and the file that
    // was there stays whole with nothing left beside it.
    AfxFailNthFileCall(0);
    AnswerQuestion(true);
    AfxPushFileDialogAnswer(path.c_str());
    EXPECT_TRUE(view->ExportForm());
    const int calls = AfxFileCallCount();
    ASSERT_GT(calls, 1);
    const std::string exported = FileBytes(path);
    ASSERT_NE(before, exported);
    for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        std::filesystem::remove_all(scratch.Path());
        std::filesystem::create_directories(scratch.Path());
        {
            std::ofstream(path, std::ios::binary) << "the user's own file";
        }
        AfxGetAnsweredModalTexts().RemoveAll();
        AnswerQuestion(true);
        AfxPushFileDialogAnswer(path.c_str());
        // what the save reports
        AfxPushModalAnswer("", IDOK);
        AfxPushModalAnswer("", IDOK);
        AfxFailNthFileCall(n);
        const BOOL saved = view->ExportForm();
        AfxFailNthFileCall(0);
        const int reports = 2 - AfxGetModalAnswerCount();
        AfxClearModalAnswers();
        std::string shown;
        for (INT_PTR i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
            shown += std::string(AfxGetAnsweredModalTexts()[i]) + "\n";
        std::string left = folderEntries();
        if (saved) {
            // a step the save can do without: the file is the export
            EXPECT_EQ(exported.size(), FileBytes(path).size());
            continue;
        }
        EXPECT_GT(reports, 0);
        EXPECT_EQ(before, FileBytes(path));
        // A failed last rename keeps the new file under the temporary name it reports.
        const std::string temporary = " _$v4n3w3.585";
        if (const size_t at = left.find(temporary); at != std::string::npos) {
            EXPECT_NE(std::string::npos, shown.find("_$v4n3w3.585")) << shown;
            left.erase(at, temporary.size());
        }
        EXPECT_EQ("Kept.gzk", left) << shown;
    }
}

TEST_F(FormExport, PrinterPaperPropertiesEditTheShownFormsConfiguration)
{
    EXPECT_EQ(TRUE, Enabled(ID_FORM_PRINTER_PROPERTIES));
    g_bDocFormDesignMode = TRUE;
    EXPECT_EQ(FALSE, Enabled(ID_FORM_PRINTER_PROPERTIES));
    g_bDocFormDesignMode = FALSE;

    auto* doc = dynamic_cast<CRegDoc*>(animals->GetDocument());
    ASSERT_NE(doc, nullptr);
    CRegDocConfigObjectMapMgr* configs = doc->GetPrinterConfigs();
    ASSERT_NE(configs, nullptr);
    CDocForm shown;
    ASSERT_TRUE(shown.LoadFromString(forms->GetFormText(view->GetCurrentFormName())));
    const CString configName = shown.m_data.m_strPrinterConfigName;
    ASSERT_FALSE(configName.IsEmpty());
    doc->SetModifiedFlag(FALSE);

    // The user gives the form a top margin of one inch from the keyboard and presses Enter.
    CString caption;
    AfxPushModalAnswer("Printer/Paper Configuration Properties", [&](CWnd* dialog) {
        PumpEventsFor(30);
        dialog->GetWindowText(caption);
        TypeInto(*dialog, *dialog->GetDlgItem(IDC_PRINTER_CONFIG_TOP), "1 in");
        GrabPicture(*dialog, "form_printer_paper_properties");
        EXPECT_TRUE(PressKeyIn(caption, Qt::Key_Return));
        return AFX_MODAL_KEEP_OPEN;
    });
    AfxPushModalAnswer("you may want to calibrate the printer", [](CWnd* box) {
        CString title;
        box->GetWindowText(title);
        EXPECT_TRUE(PressKeyIn(title, Qt::Key_N, Qt::AltModifier));
        return AFX_MODAL_KEEP_OPEN;
    });
    frame->SendMessage(WM_COMMAND, ID_FORM_PRINTER_PROPERTIES, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STREQ("'" + configName + "' Printer/Paper Configuration Properties", caption);
    CPrinterConfig edited;
    ASSERT_TRUE(edited.LoadFromMap(configs->GetTexts(), configName));
    EXPECT_EQ(CDecimal::FromDouble(1, 8), edited.m_decTopMargin);
    EXPECT_EQ(CDecimal::FromDouble(0.5, 8), edited.m_decLeftMargin);
    int value = -1;
    EXPECT_TRUE(configs->GetValues().Lookup(configName, value));
    EXPECT_EQ(PRINTER_CONFIG_OBJECT_VALUE, value);
    EXPECT_TRUE(doc->IsModified());

    // Cancel changes nothing.
    const CString before = TextOf(*configs, configName);
    doc->SetModifiedFlag(FALSE);
    AfxPushModalAnswer("Printer/Paper Configuration Properties", [](CWnd* dialog) {
        CString title;
        dialog->GetWindowText(title);
        EXPECT_TRUE(PressKeyIn(title, Qt::Key_Escape));
        return AFX_MODAL_KEEP_OPEN;
    });
    frame->SendMessage(WM_COMMAND, ID_FORM_PRINTER_PROPERTIES, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STREQ(before, TextOf(*configs, configName));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FormExport, PrinterPaperPropertiesReportWhatCannotBeFoundOrRead)
{
    auto* doc = dynamic_cast<CRegDoc*>(animals->GetDocument());
    ASSERT_NE(doc, nullptr);
    CRegDocConfigObjectMapMgr* configs = doc->GetPrinterConfigs();
    CDocForm shown;
    ASSERT_TRUE(shown.LoadFromString(forms->GetFormText(view->GetCurrentFormName())));
    auto namingConfig = [&](const char* config) {
        CDocForm form(shown);
        form.m_data.m_strPrinterConfigName = config;
        return form.SaveToString();
    };
    forms->SetObject("Broken Card", "not a form", -1);
    forms->SetObject("Laser Card", namingConfig("Office Laser"), -1);
    forms->SetObject("Broken Paper Card", namingConfig("Broken Paper"), -1);
    configs->SetObject("Broken Paper", "not a configuration", PRINTER_CONFIG_OBJECT_VALUE);
    doc->SetModifiedFlag(FALSE);
    const struct {
        const char* form;
        const char* warning;
    } cases[] = {
        {"Gone Card", "Unknown form 'Gone Card'"},
        {"Broken Card", "Invalid form 'Broken Card'"},
        {"Laser Card", "Unknown printer/paper configuration 'Office Laser'"},
        {"Broken Paper Card", "Invalid printer/paper configuration 'Broken Paper'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        view->m_strFormName = c.form;
        ASSERT_EQ(TRUE, Enabled(ID_FORM_PRINTER_PROPERTIES));
        AfxPushModalAnswer(c.warning, [&](CWnd* box) {
            CString title;
            box->GetWindowText(title);
            GrabPicture(*box, "printer_paper_properties_warning");
            EXPECT_TRUE(PressKeyIn(title, Qt::Key_Return));
            return AFX_MODAL_KEEP_OPEN;
        });
        const int unansweredBefore = AfxGetUnansweredModalCount();
        frame->SendMessage(WM_COMMAND, ID_FORM_PRINTER_PROPERTIES, 0);
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        // no editor opened, nothing changed
        EXPECT_EQ(unansweredBefore, AfxGetUnansweredModalCount());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_STREQ("not a configuration", TextOf(*configs, "Broken Paper"));
    }
}

} // namespace
