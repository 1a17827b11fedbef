// The contact register's transient state: the titles its contacts use ("Mr", "Dr" ...),
// sorted without regard to accents or case and without duplicates under that
// comparison, which the contact page offers in its Title box. Built in memory only,
// when the first batch of changes finds it empty; it grows with every contact added or
// committed (a title that leaves every record stays until the list is built again).
#pragma once

#include "storage/reg_transient_state.h"

class CContactRegTransientState : public CRegTransientState {
    DECLARE_DYNAMIC(CContactRegTransientState)
public:
    explicit CContactRegTransientState(CReg* pRegister);

    const CStringArray& GetTitles() const { return m_titles; }

    void OnChangeBegin(int nChangeKind) override;
    void OnRecordAdded(DWORD nRecord) override;
    void OnRecordUpdated(DWORD nRecord) override;

private:
    // Every allocated record's title, read without building the records.
    void FillTitles();
    void AddTitleOf(DWORD nRecord);

    CStringArray m_titles;
    // The list was built from every record at least once: until then a record's title
    // alone is not added, so that a list built later misses none.
    BOOL m_bFilled;
};
