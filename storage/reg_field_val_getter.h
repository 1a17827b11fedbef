// One field value of one record, fetched without building the record object when the
// record is still packed; back-reference count fields are computed from the packed
// back references.
#pragma once

#include "platform/core/afx.h"

enum EField : int;

class CFieldVal;
class CReg;
class CRecordReadScope;

class CRegFieldValGetter {
public:
    CRegFieldValGetter() = default;
    ~CRegFieldValGetter();
    CRegFieldValGetter(const CRegFieldValGetter&) = delete;
    CRegFieldValGetter& operator=(const CRegFieldValGetter&) = delete;

    // Value set nWhich: 0 current, 1 before-edit copies, 2 pre-change values. The value
    // stays valid until the next fetch or the getter's end.
    const CFieldVal* Fetch(CReg* pRegister, DWORD nRecord, EField nField, int nWhich = 0);
    int GetValueOr(int nDefault) const;
    CString GetTextOr(LPCTSTR pszDefault) const;
    const CFieldVal* GetValue() const { return m_pValue; }
    BOOL OwnsValue() const { return m_bOwned; }

private:
    void Release();
    // The value from the register's open read scope; FALSE when it cannot serve it.
    BOOL FetchFromReadScope(CReg* pRegister, DWORD nRecord, EField nField);

    const CFieldVal* m_pValue = nullptr;
    BOOL m_bOwned = FALSE;
    // The read scope record the value belongs to, pinned while the value is held.
    CRecordReadScope* m_pScope = nullptr;
    int m_nPinnedSlot = -1;
};
