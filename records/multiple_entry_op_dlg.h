// CMultipleEntryOpDlg: the base of the dialogs that run an operation over several
// records of a register, with the choice of which records (the selected one, those of
// the current index, or all) in combo box 40066; and "Delete Multiple Records" on it.
#pragma once

#include "records/record_scope_choice.h"
#include "ui/my_dialog.h"

class CEntScope;
class CReg;
class CRegIndex;

#define IDD_DELETE_MULTIPLE_RECORDS 513
#define IDC_RECORD_SCOPE 40066

class CMultipleEntryOpDlg : public CMyDialog {
public:
    // A default kind of 1 or 7 means the index's records (all records when the index is
    // empty), 0 the current record.
    CMultipleEntryOpDlg(UINT nTemplateId, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord, int nDefaultKind);

    BOOL OnInitDialog() override;
    // The chosen records (after IDOK).
    void MakeScope(CEntScope& scope) const { m_choice.MakeScope(scope); }

    CReg* m_pReg;
    CRegIndex* m_pIndex;
    CRecordScopeChoice m_choice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Delete Multiple Records" over the index (lArg1 the current record, lArg2 the default
// kind); FALSE on Cancel. The register's deletion of many records asks it.
BOOL ChooseRecordsToDelete(CWnd* pParent, CRegIndex* pIndex, LPARAM lArg1, LPARAM lArg2, CEntScope& scope);
