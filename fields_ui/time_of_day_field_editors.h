// The time-of-day family's editors: the time part of the field match dialog (template
// 675) and of the field replace dialog (template 676).
#pragma once

#include "fields/time_of_day_field_match_data.h"
#include "fields/time_of_day_field_replace_data.h"
#include "fields_ui/field_data_editor.h"

// These two editors let the field match and field replace dialogs handle a time of day through the
// base classes' load, exchange and store calls. Each keeps its data in the base class's pointer
// and reaches it through Working().
class CTimeOfDayFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CTimeOfDayFieldMatchDataEditor(CReg* pContext);

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    UINT GetDialogId() const override;

    // The cast is unchecked; it holds because the constructor hands the base a
    // CTimeOfDayFieldMatchData.
    CTimeOfDayFieldMatchData* Working() const { return static_cast<CTimeOfDayFieldMatchData*>(m_pCondition); }
};

class CTimeOfDayFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CTimeOfDayFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    UINT GetDialogId() const override;

    // Valid once the constructor's body has set m_pReplace to the matching type.
    CTimeOfDayFieldReplaceData* Working() const { return static_cast<CTimeOfDayFieldReplaceData*>(m_pReplace); }
};
