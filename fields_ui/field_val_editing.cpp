// The values' editing in their own dialogs: each family shows its value in its dialog
// and, on OK, takes the dialog's value back (no value making it not set).
#include "fields_ui/field_val_editing.h"

#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/int_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "fields_ui/bool_field_editors.h"
#include "fields_ui/int_dlg.h"
#include "fields_ui/int_field_editors.h"
#include "fields_ui/text_field_editors.h"
#include "ui/currency_dlg.h"
#include "ui/date_button.h"
#include "ui/time_of_day_dlg.h"

// Returns TRUE whenever OK is pressed, even with the text unchanged. The cast isn't checked at run
// time, so the caller must pass a value of the right family; the same goes for the other functions
// here.
BOOL EditTextFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext)
{
    CTextFieldVal& value = static_cast<CTextFieldVal&>(fieldValue);
    CTextFieldDlg dialog(pParent, IsMultiLineTextField(pContext, value.m_nField));
    dialog.m_strText = value.IsSet() ? value.m_value : CString();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    value.SetTextValue(dialog.m_strText);
    return TRUE;
}

// The value dialog takes a count field's whole range: a narrower one would refuse
// values that conditions, replacements and imports store.
BOOL EditIntFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg*)
{
    CIntFieldVal& value = static_cast<CIntFieldVal&>(fieldValue);
    CIntDlg dialog(pParent, INT_FIELD_MIN, INT_FIELD_MAX);
    dialog.m_strCaption = "Edit Field";
    dialog.m_nNumber = value.IsSet() ? value.m_value : 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    value.SetValue(dialog.m_nNumber);
    // A number outside the range makes the field not set. The flag is assigned after SetValue so
    // that this line has the last word on it.
    value.m_bNotSet = dialog.m_nNumber < INT_FIELD_MIN || dialog.m_nNumber > INT_FIELD_MAX;
    return TRUE;
}

BOOL EditDateFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext)
{
    CDateFieldVal& value = static_cast<CDateFieldVal&>(fieldValue);
    const CEntConfig* pConfig = FindFieldConfig(pContext, value.m_nField);
    // Without a configuration for the field, partial dates are off.
    const BOOL bPartial = pConfig != nullptr && (pConfig->GetFieldFlags(value.m_nField) & FIELDFLAG_PARTIAL_DATE) != 0;
    CDateDlg dialog(pParent, bPartial);
    dialog.m_strCaption = "Edit Field";
    if (value.IsSet())
        dialog.m_date = value.m_value;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    value.SetValue(dialog.m_date);
    // Year 0 stands for no date: even a day and month that came with year 0 would leave the field
    // not set.
    value.m_bNotSet = dialog.m_date.m_nYear == 0;
    return TRUE;
}

BOOL EditTimeOfDayFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg*)
{
    CTimeOfDayFieldVal& value = static_cast<CTimeOfDayFieldVal&>(fieldValue);
    CTimeOfDayDlg dialog(pParent);
    dialog.m_strCaption = "Edit Field";
    if (value.IsSet())
        dialog.m_time = value.m_value;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    value.SetValue(dialog.m_time);
    // As with the date, the flag is assigned after SetValue, and it is TRUE when the dialog
    // returned no time.
    value.m_bNotSet = !dialog.m_time.HasTime();
    return TRUE;
}

BOOL EditCurrencyFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg*)
{
    CCurrencyFieldVal& value = static_cast<CCurrencyFieldVal&>(fieldValue);
    CCurrencyDlg dialog(pParent);
    dialog.m_strCaption = "Edit Field";
    if (value.IsSet())
        dialog.m_amount = value.m_value;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // m_bNotSet isn't touched here; the amount goes to SetAmount whatever it is.
    value.SetAmount(dialog.m_amount);
    return TRUE;
}

BOOL EditBOOLFieldVal(CFieldVal& fieldValue, CWnd* pParent, CReg* pContext)
{
    CBOOLFieldVal& value = static_cast<CBOOLFieldVal&>(fieldValue);
    CBOOLFieldDlg dialog(pParent, CBOOLFieldVal::GetSettingWords(pContext, value.m_nField));
    // The choices are 0 for false, 1 for true and 2 for not set, so a set TRUE opens as 1.
    dialog.m_nChoice = value.IsSet() ? (value.m_value ? 1 : 0) : 2;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Choice 2 only raises the flag and leaves m_value as it was, so m_value means something only
    // when IsSet answers TRUE.
    if (dialog.m_nChoice == 2)
        value.m_bNotSet = TRUE;
    else
        value.SetValue(dialog.m_nChoice == 1);
    return TRUE;
}
