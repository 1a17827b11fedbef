/*
 * Stores and loads the object and string lists as a count and then the elements from head to tail.
 * Loading appends at the tail, which keeps the stored order and leaves elements already in the
 * list in front.
 */
#include "platform/core/coll_list.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (CNode* n = m_pHead; n; n = n->pNext)
            ar << n->data;
    } else {
        DWORD_PTR count = ar.ReadCount();
        // Tested before it is lowered, so a count of zero reads nothing.
        while (count--) {
            CObject* object = nullptr;
            ar >> object;
            AddTail(object);
        }
    }
}

void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (CNode* n = m_pHead; n; n = n->pNext)
            ar << n->data;
    } else {
        DWORD_PTR count = ar.ReadCount();
        while (count--) {
            CString text;
            ar >> text;
            AddTail(text);
        }
    }
}
