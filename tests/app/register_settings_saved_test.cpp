// Settings of a register that are stored with the database, changed through the program's
// own commands (the Configure menu and the record sheet's button): each change marks the
// database modified, so closing asks whether to save it, and the change reads back from
// the saved file.
#include "app/app_command_ids.h"
#include "document/document_command_ids.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "fields/text_field_settings.h"
#include "fields_ui/text_field_settings_dlg.h"
#include "fields_ui/user_defined_field_names_sheet.h"
#include "platform/gui/combo_box.h"
#include "records/ent_common_pages.h"
#include "storage/reg.h"
#include "tests/app/kennel_contents.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/sheet_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The first row of the sheet's first page (text fields) renamed.
int RenameFirstTextField(CWnd* pSheet)
{
    auto* sheet = static_cast<CPropertySheet*>(pSheet);
    sheet->SetActivePage(0);
    CWnd* pPage = sheet->GetActivePage();
    pPage->SetDlgItemText(IDC_USER_FIELD_NAMES_ROW_FIRST + 1, "Kennel notes");
    pPage->SetDlgItemText(IDC_USER_FIELD_NAMES_ROW_FIRST + 2, "Kennel");
    return PressOk(pSheet);
}

// The user field of the animal register whose name reads "Kennel notes"; empty when none.
std::string RenamedField(CKnDoc& database)
{
    CReg& animals = database.GetAnimals();
    const CFieldArray& fields = animals.GetConfig()->m_userFields;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        if (animals.GetFieldShortLabel(fields[i]) == "Kennel notes")
            return std::string(static_cast<LPCTSTR>(animals.GetFieldSpecLine(fields[i], 2)));
    return "";
}

// The field shown first in the text field settings dialog, given an initial value set on
// insert.
EField g_nSettingsField = EField(0);

int SetAnInitialValue(CWnd* pDialog)
{
    auto* pFields = static_cast<CComboBox*>(pDialog->GetDlgItem(IDC_TEXT_SETTINGS_FIELD));
    g_nSettingsField = EField(pFields->GetItemData(pFields->GetCurSel()));
    Press(pDialog, IDC_TEXT_SETTINGS_ON_INSERT);
    pDialog->SetDlgItemText(IDC_TEXT_SETTINGS_TEXT, "Not yet checked");
    return PressOk(pDialog);
}

std::string InitialValue(CKnDoc& database)
{
    CTextFieldSettings settings;
    settings.Load(database.GetAnimals(), g_nSettingsField);
    return settings.m_bSetOnInsert ? std::string(static_cast<LPCTSTR>(settings.m_strText)) : "";
}

TEST(RegisterSettingsSaved, AChangeMarksTheDatabaseAsksAtCloseAndReadsBack)
{
    const struct {
        const char* name;
        std::function<void(CMainFrame*)> change;
        std::function<std::string(CKnDoc&)> readBack;
        std::string expected;
    } cases[] = {
        {"user defined field names",
         [](CMainFrame* frame) {
             AfxPushModalAnswer("Configure User Defined Field Names", RenameFirstTextField);
             frame->SendMessage(WM_COMMAND, ID_REGVIEW_FIELD_NAMES, 0);
         },
         RenamedField, "Kennel"},
        {"the record sheet's rename button",
         [](CMainFrame* frame) {
             AfxPushModalAnswer("Animal Details", [](CWnd* pSheet) {
                 CWnd* pPage = SheetPage(pSheet, "&User Fields");
                 EXPECT_NE(pPage, nullptr);
                 if (pPage != nullptr) {
                     AfxPushModalAnswer("Configure User Defined Field Names", RenameFirstTextField);
                     Press(pPage, IDC_ENT_USER_RENAME);
                 }
                 return PressOk(pSheet);
             });
             frame->SendMessage(WM_COMMAND, ID_RECORD_UPDATE, 0);
         },
         RenamedField, "Kennel"},
        {"text field settings",
         [](CMainFrame* frame) {
             AfxPushModalAnswer("Configure Text Field Settings", SetAnInitialValue);
             frame->SendMessage(WM_COMMAND, ID_REGVIEW_TEXT_FIELD_SETTINGS, 0);
         },
         InitialValue, "Not yet checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        auto* database = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
        ASSERT_NE(database, nullptr);
        const std::string path =
            SampleScratch((std::string("settings-") + std::to_string(&c - cases) + ".gzk").c_str());
        ASSERT_TRUE(database->DoSave(path.c_str()));
        ASSERT_FALSE(database->IsModified());

        c.change(frame);
        AfxPumpUntilIdle();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
        AfxClearModalAnswers();
        EXPECT_EQ(c.readBack(*database), c.expected);
        EXPECT_TRUE(database->IsModified());

        // Closing asks; Yes saves the change into the file.
        AfxGetAnsweredModalTexts().RemoveAll();
        AfxPushModalAnswer("Save changes to", IDYES);
        EXPECT_TRUE(database->SaveModified());
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "closing asked nothing";
        AfxClearModalAnswers();
        EXPECT_FALSE(database->IsModified());

        CBoxScript boxes;
        CKnDoc reopened;
        reopened.SetImportSourceMode(TRUE);
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
        EXPECT_EQ(c.readBack(reopened), c.expected);
    }
}

} // namespace
