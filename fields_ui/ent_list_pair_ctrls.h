// What the condition and sort-field control groups of the search dialogs share: an
// "available" list of a register's fields and a "current" list of what the user set up,
// both holding owned objects (conditions or sort keys), Add, Remove and Change buttons,
// and the "Show common fields only" filter of the available list.
#pragma once

#include "fields/field_array.h"
#include "foundation/cloneable_object.h"

#include <memory>
#include <vector>

class CListBox;
class CReg;
class CWnd;

#define IDC_ENT_AVAILABLE 39817
#define IDC_ENT_CURRENT 39826
#define IDC_ENT_ADD 39820
#define IDC_ENT_REMOVE 39827
#define IDC_ENT_COMMON_ONLY 40529

class CEntListPairCtrls {
public:
    CEntListPairCtrls();
    virtual ~CEntListPairCtrls();
    CEntListPairCtrls(const CEntListPairCtrls&) = delete;
    CEntListPairCtrls& operator=(const CEntListPairCtrls&) = delete;

    // Called from the host's OnInitDialog (after its own set-up) and OnCommand; TRUE
    // when the command was the group's.
    virtual void OnInitCtrls(CWnd* pHost);
    virtual BOOL OnCtrlCommand(UINT nId, UINT nCode);
    // Called from the host's OK handling; FALSE keeps the host open.
    virtual BOOL OnOkCtrls() = 0;

    CReg* m_pReg;
    CWnd* m_pHost;

protected:
    // The fields the available list offers and a new object for one of them.
    virtual const CFieldArray& OfferedFields() const = 0;
    virtual CCloneableObject* NewObject(EField nField) const = 0;
    virtual EField FieldOf(const CCloneableObject* pObject) const = 0;
    // The text of an object in the current list.
    virtual CString Describe(const CCloneableObject* pObject) const = 0;
    // Edits an object in its own editor; TRUE when the user confirmed.
    virtual BOOL EditObject(CCloneableObject* pObject) = 0;
    virtual void OnCurrentChanged() {}

    CListBox* List(UINT nId) const;
    CCloneableObject* Keep(CCloneableObject* pObject);
    void Forget(CCloneableObject* pObject);
    CCloneableObject* SelectedObject(UINT nListId, int* pnIndex = nullptr) const;
    int AddCurrent(CCloneableObject* pObject, int nIndex = -1);
    void FillAvailable();
    void UpdateButtons();
    // The objects of the current list in list order.
    std::vector<CCloneableObject*> CurrentObjects() const;
    CString FieldLabel(EField nField) const;

    void OnAdd();
    void OnRemove();
    void OnChange();

    UINT m_nChangeId;
    BOOL m_bCommonOnly;
    std::vector<std::unique_ptr<CCloneableObject>> m_owned;
};
