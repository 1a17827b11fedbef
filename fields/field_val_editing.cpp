// The values' editing in their own dialogs (EditValue): each family shows its value in
// its dialog and, on OK, takes the dialog's value back (no value making it not set).
#include "fields/bool_field_editors.h"
#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_family_support.h"
#include "fields/int_dlg.h"
#include "fields/int_field_editors.h"
#include "fields/int_field_val.h"
#include "fields/text_field_editors.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "ui/currency_dlg.h"
#include "ui/date_button.h"
#include "ui/time_of_day_dlg.h"

// Runs the dialog modally on a copy of the text. Cancel returns FALSE and leaves the value as it
// was, and the other families' EditValue methods follow the same pattern.
BOOL CTextFieldVal::EditValue(CWnd* pParent, CReg* pContext)
{
    CTextFieldDlg dialog(pParent, IsMultiLineTextField(pContext, m_nField));
    dialog.m_strText = IsSet() ? m_value : CString();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    SetTextValue(dialog.m_strText);
    return TRUE;
}

// The value dialog takes a count field's whole range: a narrower one would refuse
// values that conditions, replacements and imports store.
BOOL CIntFieldVal::EditValue(CWnd* pParent, CReg*)
{
    CIntDlg dialog(pParent, INT_FIELD_MIN, INT_FIELD_MAX);
    dialog.m_strCaption = "Edit Field";
    // A value that is not set opens as 0, which lies inside the range, so a 0 handed back on OK
    // becomes a set 0.
    dialog.m_nNumber = IsSet() ? m_value : 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    SetValue(dialog.m_nNumber);
    // Written after SetValue so that this test has the last word: a number beyond either limit
    // leaves the value not set, whatever SetValue did with the flag.
    m_bNotSet = dialog.m_nNumber < INT_FIELD_MIN || dialog.m_nNumber > INT_FIELD_MAX;
    return TRUE;
}

BOOL CDateFieldVal::EditValue(CWnd* pParent, CReg* pContext)
{
    const CEntConfig* pConfig = FindFieldConfig(pContext, m_nField);
    // A field without a configuration is treated like one without the partial-date flag: the
    // dialog opens with bPartial FALSE.
    const BOOL bPartial = pConfig != nullptr && (pConfig->GetFieldFlags(m_nField) & FIELDFLAG_PARTIAL_DATE) != 0;
    CDateDlg dialog(pParent, bPartial);
    dialog.m_strCaption = "Edit Field";
    // For a value that is not set, the dialog keeps the date its constructor gave it.
    if (IsSet())
        dialog.m_date = m_value;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    SetValue(dialog.m_date);
    // The year alone decides: year 0 means no date, while a date with a year counts as set even if
    // its day or month is missing.
    m_bNotSet = dialog.m_date.m_nYear == 0;
    return TRUE;
}

BOOL CTimeOfDayFieldVal::EditValue(CWnd* pParent, CReg*)
{
    CTimeOfDayDlg dialog(pParent);
    dialog.m_strCaption = "Edit Field";
    if (IsSet())
        dialog.m_time = m_value;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    SetValue(dialog.m_time);
    // The time is taken over first and the flag corrected afterwards, so a result without a time
    // ends as not set.
    m_bNotSet = !dialog.m_time.HasTime();
    return TRUE;
}

BOOL CCurrencyFieldVal::EditValue(CWnd* pParent, CReg*)
{
    CCurrencyDlg dialog(pParent);
    dialog.m_strCaption = "Edit Field";
    if (IsSet())
        dialog.m_amount = m_value;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Unlike the count, date and time values, nothing here writes m_bNotSet afterwards; the set
    // state is left to SetAmount.
    SetAmount(dialog.m_amount);
    return TRUE;
}

BOOL CBOOLFieldVal::EditValue(CWnd* pParent, CReg* pContext)
{
    CBOOLFieldDlg dialog(pParent, GetSettingWords(pContext, m_nField));
    // The choice is 0 for FALSE, 1 for TRUE and 2 for not set, so a stored TRUE opens as 1.
    dialog.m_nChoice = IsSet() ? (m_value ? 1 : 0) : 2;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Choice 2 changes only the flag. m_value keeps its old content, so it means nothing unless
    // IsSet is checked first.
    if (dialog.m_nChoice == 2)
        m_bNotSet = TRUE;
    else
        SetValue(dialog.m_nChoice == 1);
    return TRUE;
}
