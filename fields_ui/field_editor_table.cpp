/*
 * Dispatches drawing, editing, import, condition, replace and sort key work to the functions
 * registered for a field's kind. InstallFieldEditors fills one static table; the functions at the
 * end ask an object for its kind, look up the entry and either call its function or fall back.
 * Small adapters above them give the editor and dialog constructors the signatures the table
 * needs. The edit functions write to the caller's object only after OK.
 */
#include "fields_ui/field_editor_table.h"

#include "fields/bool_field_val.h"
#include "fields/field_compare_data.h"
#include "fields/field_family_support.h"
#include "fields/field_match_data.h"
#include "fields/field_replace_data.h"
#include "fields/field_val.h"
#include "fields/opsx_writer.h"
#include "fields_ui/bool_field_editors.h"
#include "fields_ui/currency_field_editors.h"
#include "fields_ui/date_field_editors.h"
#include "fields_ui/field_cell_drawing.h"
#include "fields_ui/field_compare_data_dlg.h"
#include "fields_ui/field_data_editor.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_editor_host.h"
#include "fields_ui/field_match_data_dlg.h"
#include "fields_ui/field_val_editing.h"
#include "fields_ui/import_text_item_dlg.h"
#include "fields_ui/int_field_editors.h"
#include "fields_ui/ref_field_editors.h"
#include "fields_ui/text_field_editors.h"
#include "fields_ui/time_of_day_field_editors.h"
#include "ui/message_box.h"

#include <memory>

namespace {

// Zero until InstallFieldEditors fills it: every entry null, the common behaviour.
CFieldKindEditors g_fieldKindEditors[FIELD_KIND_LIMIT];

// Adapts a constructor to the table's function type. The condition itself is not used here;
// EditFieldMatchData passes its contents on later through LoadCondition.
template <class TEditor>
CFieldMatchDataEditor* CreateMatchEditor(const CFieldMatchData&, CReg* pContext)
{
    return new TEditor(pContext);
}

// A replacement may clear the field unless it is required.
template <class TEditor>
CFieldReplaceDataEditor* CreateReplaceEditor(const CFieldReplaceData& replace, CReg* pContext, int)
{
    // The option passed by the caller is ignored; whether the value may be cleared is worked out
    // from the field, so a required field gives FALSE here.
    return new TEditor(pContext, replace.m_nField, MayClearField(pContext, replace.m_nField));
}

// A flag is cleared only where the field has a third, not set state.
CFieldReplaceDataEditor* CreateFlagReplaceEditor(const CFieldReplaceData& replace, CReg* pContext, int)
{
    // Stricter than the template above: an optional flag without the undetermined state still
    // cannot be cleared.
    return new CBOOLFieldReplaceDataEditor(pContext, replace.m_nField, MayClearFlagField(pContext, replace.m_nField));
}

CDialog* CreateTextImportItemDlg(const CFieldVal& value, CWnd* pParent, CReg* pContext)
{
    // The field, not the text in the value, decides whether the dialog is the multi-line one.
    return new CImportTextItemDlg_Text(pParent, IsMultiLineTextField(pContext, value.m_nField));
}

CDialog* CreateDateImportItemDlg(const CFieldVal&, CWnd* pParent, CReg*)
{
    return new CImportTextItemDlg_Date(pParent);
}

CDialog* CreateFlagImportItemDlg(const CFieldVal& value, CWnd* pParent, CReg* pContext)
{
    // The words for the flag's settings and their alternatives are looked up for this field in the
    // register, so the dialog depends on pContext as well as on the value.
    return new CImportTextItemDlg_BOOL(pParent, CBOOLFieldVal::GetSettingWords(pContext, value.m_nField),
                                       CBOOLFieldVal::GetAltWords(pContext, value.m_nField));
}

// The link's sort key also names the linked record's field it sorts by.
BOOL EditLinkCompareData(CFieldCompareData& key, CReg* pContext, CWnd* pParent)
{
    // The cast holds because this function is installed in the link entry, which is reached
    // through the key's own kind.
    CRefFieldCompareData& linkKey = static_cast<CRefFieldCompareData&>(key);
    CRefFieldCompareDataDlg dialog(pContext, linkKey, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Without a sub key from the dialog, the one already in the link's key stays. Nothing in the
    // key is changed before OK.
    if (dialog.m_pSubKey)
        linkKey.SetSubKey(dialog.m_pSubKey.get());
    linkKey.SetAscending(dialog.m_nDirection == 1);
    return TRUE;
}

// The message goes through "%s" so that a percent sign in it, for instance in a file name, is not
// read as a format.
void ShowOpsxWriteError(const CString& strMessage) { ShowWarning(nullptr, 0, "%s", LPCTSTR(strMessage)); }

} // namespace

CFieldKindEditors& GetFieldKindEditors(EFieldKind nKind)
{
    // The range test guards the array index: a kind at or below FIELD_KIND_NONE, or at
    // FIELD_KIND_LIMIT or above, shares the FIELD_KIND_NONE entry. InstallFieldEditors leaves that
    // entry null, so such kinds get the fallbacks. The reference is to the shared table itself,
    // and writing through it changes the behaviour for the whole program.
    return g_fieldKindEditors[nKind > FIELD_KIND_NONE && nKind < FIELD_KIND_LIMIT ? nKind : FIELD_KIND_NONE];
}

// Assigns single members and never clears an entry, so a function installed elsewhere in a member
// not named here survives whichever installer runs first. A new family needs its entry filled
// here, or it gets only the common behaviour.
void InstallFieldEditors()
{
    CFieldKindEditors& text = GetFieldKindEditors(FIELD_KIND_TEXT);
    text.pfnDrawInCell = &DrawFieldValTextInCell;
    text.pfnEditValue = &EditTextFieldVal;
    text.pfnCreateImportItemDlg = &CreateTextImportItemDlg;
    text.pfnCreateMatchEditor = &CreateMatchEditor<CTextFieldMatchDataEditor>;
    text.pfnCreateReplaceEditor = &CreateReplaceEditor<CTextFieldReplaceDataEditor>;

    CFieldKindEditors& flag = GetFieldKindEditors(FIELD_KIND_FLAG);
    flag.pfnDrawInCell = &DrawBOOLFieldValInCell;
    flag.pfnEditValue = &EditBOOLFieldVal;
    flag.pfnCreateImportItemDlg = &CreateFlagImportItemDlg;
    flag.pfnCreateMatchEditor = &CreateMatchEditor<CBOOLFieldMatchDataEditor>;
    flag.pfnCreateReplaceEditor = &CreateFlagReplaceEditor;

    // The link's replace editor picks records from record lists: InstallRecordUi's.
    CFieldKindEditors& link = GetFieldKindEditors(FIELD_KIND_LINK);
    // With no drawing or value function set here, links draw as plain text and EditFieldVal
    // returns FALSE for them, unless another installer adds one.
    link.pfnCreateMatchEditor = &CreateMatchEditor<CRefFieldMatchDataEditor>;
    link.pfnEditCompare = &EditLinkCompareData;

    CFieldKindEditors& currency = GetFieldKindEditors(FIELD_KIND_CURRENCY);
    currency.pfnDrawInCell = &DrawCurrencyFieldValInCell;
    currency.pfnEditValue = &EditCurrencyFieldVal;
    currency.pfnCreateMatchEditor = &CreateMatchEditor<CCurrencyFieldMatchDataEditor>;
    currency.pfnCreateReplaceEditor = &CreateReplaceEditor<CCurrencyFieldReplaceDataEditor>;

    // No drawing function is set, so dates take the text fallback in DrawFieldValInCell, the same
    // function that the text, time and count entries name outright.
    CFieldKindEditors& date = GetFieldKindEditors(FIELD_KIND_DATE);
    date.pfnEditValue = &EditDateFieldVal;
    date.pfnCreateImportItemDlg = &CreateDateImportItemDlg;
    date.pfnCreateMatchEditor = &CreateMatchEditor<CDateFieldMatchDataEditor>;
    date.pfnCreateReplaceEditor = &CreateReplaceEditor<CDateFieldReplaceDataEditor>;

    CFieldKindEditors& time = GetFieldKindEditors(FIELD_KIND_TIME_OF_DAY);
    time.pfnDrawInCell = &DrawFieldValTextInCell;
    time.pfnEditValue = &EditTimeOfDayFieldVal;
    time.pfnCreateMatchEditor = &CreateMatchEditor<CTimeOfDayFieldMatchDataEditor>;
    time.pfnCreateReplaceEditor = &CreateReplaceEditor<CTimeOfDayFieldReplaceDataEditor>;

    CFieldKindEditors& count = GetFieldKindEditors(FIELD_KIND_INT);
    count.pfnDrawInCell = &DrawFieldValTextInCell;
    count.pfnEditValue = &EditIntFieldVal;
    count.pfnCreateMatchEditor = &CreateMatchEditor<CIntFieldMatchDataEditor>;
    count.pfnCreateReplaceEditor = &CreateReplaceEditor<CIntFieldReplaceDataEditor>;

    // Back links get drawing only; the other members are left as they are, and while null they
    // mean no value dialog, no condition or replace editor, and the plain import and sort dialogs.
    GetFieldKindEditors(FIELD_KIND_BACKREF).pfnDrawInCell = &DrawBackrefFieldValInCell;

    // The writer reports errors through this pointer, which lets it show a message without
    // depending on the window layer.
    COpsxWriter::s_pfnShowWriteError = &ShowOpsxWriteError;
}

void DrawFieldValInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext)
{
    const CFieldKindEditors& editors = GetFieldKindEditors(value.GetKind());
    if (editors.pfnDrawInCell != nullptr)
        editors.pfnDrawInCell(value, pDC, rcCell, pContext);
    else
        DrawFieldValTextInCell(value, pDC, rcCell, pContext);
}

BOOL EditFieldVal(CFieldVal& value, CWnd* pParent, CReg* pContext)
{
    const CFieldKindEditors& editors = GetFieldKindEditors(value.GetKind());
    // A null entry and a cancelled dialog both give FALSE, so the caller cannot tell them apart
    // from the result.
    return editors.pfnEditValue != nullptr && editors.pfnEditValue(value, pParent, pContext);
}

CDialog* CreateImportItemDlg(const CFieldVal& value, CWnd* pParent, CReg* pContext)
{
    const CFieldKindEditors& editors = GetFieldKindEditors(value.GetKind());
    if (editors.pfnCreateImportItemDlg != nullptr)
        return editors.pfnCreateImportItemDlg(value, pParent, pContext);
    // The fallback means that every kind gets a dialog, unlike the editor functions below, whose
    // result may be null.
    return new CImportTextItemDlg(IDD_IMPORT_TEXT_ITEM, pParent);
}

CFieldMatchDataEditor* CreateFieldMatchDataEditor(const CFieldMatchData& condition, CReg* pContext)
{
    const CFieldKindEditors& editors = GetFieldKindEditors(condition.GetKind());
    // The null result must be checked before use, as EditFieldMatchData does.
    return editors.pfnCreateMatchEditor != nullptr ? editors.pfnCreateMatchEditor(condition, pContext) : nullptr;
}

CFieldReplaceDataEditor* CreateFieldReplaceDataEditor(const CFieldReplaceData& replace, CReg* pContext, int nOption)
{
    const CFieldKindEditors& editors = GetFieldKindEditors(replace.GetKind());
    // nOption is handed on as it came, but the adapters in this file derive their own value from
    // the field instead.
    return editors.pfnCreateReplaceEditor != nullptr ? editors.pfnCreateReplaceEditor(replace, pContext, nOption)
                                                     : nullptr;
}

BOOL EditFieldMatchData(CFieldMatchData& condition, CReg* pContext, CWnd* pParent)
{
    // The pointer frees the editor on every return path, and the editor's destructor frees its
    // working copy.
    std::unique_ptr<CFieldMatchDataEditor> pEditor(CreateFieldMatchDataEditor(condition, pContext));
    if (!pEditor)
        return FALSE;
    // Loading must come before the dialog runs, so that it opens on the current condition. The
    // user then works on the editor's copy, and a cancel returns before StoreCondition, leaving
    // the caller's condition as it was.
    pEditor->LoadCondition(&condition);
    if (!RunFieldMatchDataDlg(pEditor.get(), pContext, pParent))
        return FALSE;
    pEditor->StoreCondition(&condition);
    return TRUE;
}

BOOL EditFieldCompareData(CFieldCompareData& key, CReg* pContext, CWnd* pParent)
{
    const CFieldKindEditors& editors = GetFieldKindEditors(key.GetKind());
    // A kind's own function replaces the common dialog entirely, so it must set the direction
    // itself, as EditLinkCompareData does.
    if (editors.pfnEditCompare != nullptr)
        return editors.pfnEditCompare(key, pContext, pParent);
    CFieldCompareDataDlg dialog(pContext, key.m_nField, IDD_FIELD_COMPARE, pParent);
    // Turns the flag into a button index and back: a descending key gives 0 and selects the first
    // button; choosing the other gives 1, and SetAscending then receives TRUE.
    dialog.m_nDirection = key.m_bAscending ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    key.SetAscending(dialog.m_nDirection == 1);
    return TRUE;
}
