// CEntMatchCtrls: the condition controls of the search dialogs and pages. The user
// builds a record condition set from a register's searchable fields, each condition
// edited in its field's own condition dialog, and chooses restrictive (all) or relaxed
// (any) matching.
#pragma once

#include "fields/ent_match_data.h"
#include "fields_ui/ent_list_pair_ctrls.h"

#define IDC_ENT_MATCH_CHANGE 39376
#define IDC_ENT_MATCH_RESTRICTIVE 39377
#define IDC_ENT_MATCH_RELAXED 39378
#define IDC_ENT_MATCH_INTRO 40592

class CEntMatchCtrls : public CEntListPairCtrls {
public:
    CEntMatchCtrls();

    void OnInitCtrls(CWnd* pHost) override;
    BOOL OnCtrlCommand(UINT nId, UINT nCode) override;
    BOOL OnOkCtrls() override;

    // The set edited: filled by the caller, read back after OK.
    CEntMatchData m_matchData;
    // Whether an empty set may be accepted (after a question).
    BOOL m_bAllowEmpty;
    // Whether the empty-set question adds the sentence on matching every record.
    BOOL m_bNote;
    // Replaces the introduction text when not empty (dialogs that have one).
    CString m_strIntro;

protected:
    const CFieldArray& OfferedFields() const override;
    CCloneableObject* NewObject(EField nField) const override;
    EField FieldOf(const CCloneableObject* pObject) const override;
    CString Describe(const CCloneableObject* pObject) const override;
    BOOL EditObject(CCloneableObject* pObject) override;
    void OnCurrentChanged() override;
};
