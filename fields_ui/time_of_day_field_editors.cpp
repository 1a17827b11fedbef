/*
 * Moves time-of-day conditions and replacements between dialog controls and data. Each editor
 * fills a working object from the caller's data, exchanges it with the controls in DoDataExchange,
 * and copies it back on store. Validation is passed in per call and decides whether a missing time
 * is an error.
 */
#include "fields_ui/time_of_day_field_editors.h"

#include "fields_ui/field_dialog_ids.h"
#include "foundation/time_of_day.h"
#include "foundation/window_utils.h"
#include "ui/my_data_exchange.h"

namespace {

// Without validation the exchange is asked to raise no messages, so an unfinished time does not
// disturb the user.
UINT TimeFlags(BOOL bValidate) { return bValidate ? DDX_TIME_REQUIRED : DDX_TIME_NO_MESSAGES; }

} // namespace

CTimeOfDayFieldMatchDataEditor::CTimeOfDayFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CTimeOfDayFieldMatchData)
{}

// The members are copied by name, so one added to the condition must be added both here and in
// StoreCondition.
void CTimeOfDayFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    const auto* p = static_cast<const CTimeOfDayFieldMatchData*>(pCondition);
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    Working()->m_nKind = p->m_nKind;
    Working()->m_time = p->m_time;
}

void CTimeOfDayFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    auto* p = static_cast<CTimeOfDayFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    p->m_nKind = Working()->m_nKind;
    p->m_time = Working()->m_time;
}

BOOL CTimeOfDayFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    DDX_TimeOfDay(pDX, IDC_TIME_MATCH_TIME, Working()->m_time, TimeFlags(bValidate));
    // The kind runs from 0 to 5; the replace editor gives its kind the same bounds.
    DDX_RadioRange(pDX, 0, 5, IDC_TIME_MATCH_KIND, Working()->m_nKind);
    return TRUE;
}

UINT CTimeOfDayFieldMatchDataEditor::GetDialogId() const { return IDD_TIME_FIELD_MATCH; }

CTimeOfDayFieldReplaceDataEditor::CTimeOfDayFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear)
    : CFieldReplaceDataEditor(pContext, bMayClear)
{
    m_pReplace = new CTimeOfDayFieldReplaceData(nField);
}

// Assigns the whole object, field included, into the existing working object; the pointer itself
// does not change.
void CTimeOfDayFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    *Working() = *static_cast<const CTimeOfDayFieldReplaceData*>(pReplace);
}

void CTimeOfDayFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    *static_cast<CTimeOfDayFieldReplaceData*>(pReplace) = *Working();
}

void CTimeOfDayFieldReplaceDataEditor::EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange)
{
    // The two halves are independent: bFind governs the kind and the time looked for, bChange the
    // new time.
    EnableRadioGroup(pDialog, IDC_TIME_FIND_KIND, bFind);
    EnableDlgItems(pDialog, bFind, IDC_TIME_FIND_TIME, 0);
    EnableDlgItems(pDialog, bChange, IDC_TIME_NEW_TIME, 0);
}

BOOL CTimeOfDayFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange)
{
    // Each time follows its own flag: with bValidateFind FALSE and bValidateChange TRUE, just the
    // new time is required.
    DDX_TimeOfDay(pDX, IDC_TIME_FIND_TIME, Working()->m_matchTime, TimeFlags(bValidateFind));
    DDX_TimeOfDay(pDX, IDC_TIME_NEW_TIME, Working()->m_newTime, TimeFlags(bValidateChange));
    DDX_RadioRange(pDX, 0, 5, IDC_TIME_FIND_KIND, Working()->m_nKind);
    return TRUE;
}

UINT CTimeOfDayFieldReplaceDataEditor::GetDialogId() const { return IDD_TIME_FIELD_REPLACE; }
