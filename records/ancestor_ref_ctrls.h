// CAncestorRefCtrls: one ancestor of the Ancestors page, a link group that knows the
// group of the animal it is a parent of (its child) and the groups of its own father and
// mother. Choosing an ancestor records it as the child's father or mother in the page's
// ancestor data, reads what is known of its own ancestors, and every group of the tree
// then shows what the data says; an ancestor's group stays disabled until its child is
// set, and its list leaves out the child and the child's descendants.
#pragma once

#include "records/ref_ctrls.h"

class CAncestorEntryData;
class CWnd;

class CAncestorRefCtrls : public CAnimalRefCtrls {
public:
    CAncestorRefCtrls();

    void SetRecord(DWORD nRecord) override;
    void RefreshButtons() override;
    CString GetDetailsCaption() override;
    CString GetNewCaption() override;

    // The animal this ancestor is a parent of: the child group's record, or the root
    // record for the sire and dam.
    DWORD GetChildRecord() const;
    BOOL IsFatherGroup() const { return (m_dwOptions & REFCTRLS_MALES) != 0; }
    // Shows the record the ancestor data gives for the child, then the parents do so.
    void RefreshFromMaps();

    BOOL m_bAutoRefresh;
    CAncestorRefCtrls* m_pChild;
    CAncestorRefCtrls* m_pFather;
    CAncestorRefCtrls* m_pMother;
    CAncestorRefCtrls* m_pSire;
    CAncestorRefCtrls* m_pDam;
    DWORD m_nRootRecord;
    CAncestorEntryData* m_pData;
    CWnd* m_pPage;
    int m_nGeneration;

private:
    // "~Father~" or "~Mother~" and " of " and the child's name.
    CString DescribeRole();
};
