// CEntCompareCtrls: the sort-field controls of the search pages. The user orders the
// results by fields of a register, each ascending or descending, with Up and Down, the
// register's usual order offered as defaults.
#pragma once

#include "fields/ent_compare_data.h"
#include "fields_ui/ent_list_pair_ctrls.h"

class CEntMatchData;

#define IDC_ENT_COMPARE_CHANGE 39375
#define IDC_ENT_COMPARE_UP 39828
#define IDC_ENT_COMPARE_DOWN 39825
#define IDC_ENT_COMPARE_DEFAULTS 40568
#define IDC_ENT_COMPARE_CLEAR 40569

class CEntCompareCtrls : public CEntListPairCtrls {
public:
    CEntCompareCtrls();

    void OnInitCtrls(CWnd* pHost) override;
    BOOL OnCtrlCommand(UINT nId, UINT nCode) override;
    BOOL OnOkCtrls() override;

    // The order edited: filled by the caller, read back after OK.
    CEntCompareData m_compareData;
    // The order "Set Defaults" gives; derived from the conditions when left empty.
    CEntCompareData m_defaultData;
    // The conditions whose fields come first in the derived defaults (none: the
    // register's usual order only).
    const CEntMatchData* m_pMatchData;

protected:
    const CFieldArray& OfferedFields() const override;
    CCloneableObject* NewObject(EField nField) const override;
    EField FieldOf(const CCloneableObject* pObject) const override;
    CString Describe(const CCloneableObject* pObject) const override;
    BOOL EditObject(CCloneableObject* pObject) override;
    void FillCurrent(const CEntCompareData& order);
    void Move(int nStep);
};
