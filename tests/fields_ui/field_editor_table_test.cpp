// The field editor table as the program fills it at start-up: each family's condition
// and replace setting get the family's own editor through the kind they answer, and a
// kind the table leaves empty gets the common behaviour.
#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/field_match_data.h"
#include "fields/field_replace_data.h"
#include "fields/ignore_field_val.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "fields_ui/bool_field_editors.h"
#include "fields_ui/currency_field_editors.h"
#include "fields_ui/date_field_editors.h"
#include "fields_ui/field_editor_table.h"
#include "fields_ui/import_text_item_dlg.h"
#include "fields_ui/int_field_editors.h"
#include "fields_ui/ref_field_editors.h"
#include "fields_ui/text_field_editors.h"
#include "fields_ui/time_of_day_field_editors.h"
#include "tests/storage/reg_test_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace {

// Checks that the editor table hands each field family its own windows, by comparing the runtime
// class of what the factories return with the class each row expects. A row makes a field value;
// the value creates its condition and its replace setting, and these, not the value, are passed to
// the editor factories. The table is shared state that main fills through InstallFieldEditors
// before any test runs, and the results depend on that call. The second test covers kinds that
// fall back to the common behaviour.
struct CEditorCase {
    const char* pszFamily;
    std::function<CFieldVal*()> make;
    const std::type_info& matchEditor;
    // A pointer rather than a reference like the one above, because a reference could not stand
    // for "no editor".
    const std::type_info* pReplaceEditor; // null: none here (the link's is record_ui's)
};

const CEditorCase kEditorCases[] = {
    {"text", [] { return new CTextFieldVal(a_str_name); }, typeid(CTextFieldMatchDataEditor),
     &typeid(CTextFieldReplaceDataEditor)},
    {"flag", [] { return new CBOOLFieldVal(g_flag_u1); }, typeid(CBOOLFieldMatchDataEditor),
     &typeid(CBOOLFieldReplaceDataEditor)},
    {"link", [] { return new CRefFieldVal(a_refanimal_father); }, typeid(CRefFieldMatchDataEditor), nullptr},
    {"currency", [] { return new CCurrencyFieldVal(g_currency_u1); }, typeid(CCurrencyFieldMatchDataEditor),
     &typeid(CCurrencyFieldReplaceDataEditor)},
    {"date", [] { return new CDateFieldVal(a_date_birth); }, typeid(CDateFieldMatchDataEditor),
     &typeid(CDateFieldReplaceDataEditor)},
    {"time of day", [] { return new CTimeOfDayFieldVal(g_tod_created); }, typeid(CTimeOfDayFieldMatchDataEditor),
     &typeid(CTimeOfDayFieldReplaceDataEditor)},
    {"count", [] { return new CIntFieldVal(g_int_u1); }, typeid(CIntFieldMatchDataEditor),
     &typeid(CIntFieldReplaceDataEditor)},
};

} // namespace

TEST(FieldEditorTable, EachFamilysConditionAndReplaceSettingGetTheFamilysOwnEditor)
{
    CTestRegister t;
    for (const CEditorCase& test : kEditorCases) {
        SCOPED_TRACE(test.pszFamily);
        std::unique_ptr<CFieldVal> pValue(test.make());
        const EField nField = pValue->GetField();
        std::unique_ptr<CFieldMatchData> pCondition(pValue->CreateMatchData(nField, &t.reg));
        // A fatal assertion leaves the whole test, not just this round, so the families after a
        // failing one are not checked in that run.
        ASSERT_NE(nullptr, pCondition);
        std::unique_ptr<CFieldMatchDataEditor> pMatchEditor(CreateFieldMatchDataEditor(*pCondition, &t.reg));
        ASSERT_NE(nullptr, pMatchEditor);
        // typeid gives the runtime class only for an object reached through a reference or
        // dereferenced pointer; applied to the smart pointer it would name the unique_ptr type for
        // every family.
        const CFieldMatchDataEditor& matchEditor = *pMatchEditor;
        EXPECT_EQ(test.matchEditor, typeid(matchEditor)) << typeid(matchEditor).name();

        std::unique_ptr<CFieldReplaceData> pReplace(pValue->CreateReplaceData(nField));
        ASSERT_NE(nullptr, pReplace);
        std::unique_ptr<CFieldReplaceDataEditor> pReplaceEditor(CreateFieldReplaceDataEditor(*pReplace, &t.reg, 0));
        // The link row must yield no editor at all, and the continue keeps it from reaching the
        // assertion below that demands one.
        if (test.pReplaceEditor == nullptr) {
            EXPECT_EQ(nullptr, pReplaceEditor);
            continue;
        }
        ASSERT_NE(nullptr, pReplaceEditor);
        const CFieldReplaceDataEditor& replaceEditor = *pReplaceEditor;
        EXPECT_EQ(*test.pReplaceEditor, typeid(replaceEditor)) << typeid(replaceEditor).name();
    }
}

// A value without a dialog of its own is not edited, and its import column is set up
// in the plain "Import Field" dialog.
TEST(FieldEditorTable, AKindWithoutItsOwnWindowsGetsTheCommonOnes)
{
    CIgnoreFieldVal ignored;
    EXPECT_FALSE(EditFieldVal(ignored, nullptr, nullptr));
    // The field value is a temporary that is gone after this statement, so the dialog is only
    // looked at here and never run.
    std::unique_ptr<CDialog> pDialog(CreateImportItemDlg(CIntFieldVal(g_int_u1), nullptr, nullptr));
    ASSERT_NE(nullptr, pDialog);
    const CDialog& dialog = *pDialog;
    // The comparison is for the exact class: a dialog derived from CImportTextItemDlg would fail
    // it.
    EXPECT_EQ(typeid(CImportTextItemDlg), typeid(dialog));
}
