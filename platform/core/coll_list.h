// Lists: the CList template and the class library's concrete lists.
//
// A POSITION names a node; it stays valid until that node is removed.
// Archive forms (Serialize): WriteCount(count), then the elements from head
// to tail (CObList: each as an object; CStringList: each string; CList<T>:
// SerializeElements<T>, one element at a time).
#pragma once

#include "platform/core/coll_array.h"

// A doubly linked list whose POSITION is the node's address. Every insertion goes through
// LinkBefore and every single removal through FreeNode; together with RemoveAll they keep the
// head, the tail and the count in step. Head and tail are both null exactly when the list is
// empty.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is accepted but has no effect, as each node is allocated by itself.
    explicit CList(INT_PTR blockSize = 10) { (void)blockSize; }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    // Destroys the nodes and their values; for a list of pointers the objects pointed to are left
    // to their owner.
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail access on an empty list raises CInvalidArgException*.
    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }

    TYPE RemoveHead()
    {
        CNode* node = NonEmpty(m_pHead);
        // Copied out first, because FreeNode deletes the node that holds the value.
        TYPE value = node->data;
        FreeNode(node);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* node = NonEmpty(m_pTail);
        TYPE value = node->data;
        FreeNode(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE element) { return Pos(LinkBefore(m_pHead, element)); }
    POSITION AddTail(ARG_TYPE element) { return Pos(LinkAfter(m_pTail, element)); }
    void AddHead(const CList* list)
    {
        if (list == nullptr)
            AfxThrowInvalidArgException();
        // Walk backwards so that the other list keeps its order at our head.
        std::vector<TYPE> items;
        for (CNode* n = list->m_pHead; n; n = n->pNext)
            items.push_back(n->data);
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            AddHead(*it);
    }
    void AddTail(const CList* list)
    {
        if (list == nullptr)
            AfxThrowInvalidArgException();
        // The copy lets a list be appended to itself; walking the live nodes would keep meeting
        // the ones just added and not end.
        std::vector<TYPE> items;
        for (CNode* n = list->m_pHead; n; n = n->pNext)
            items.push_back(n->data);
        for (const TYPE& item : items)
            AddTail(item);
    }
    void RemoveAll()
    {
        CNode* n = m_pHead;
        while (n) {
            // Read before the delete, since the node is gone afterwards.
            CNode* next = n->pNext;
            delete n;
            n = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    // Returns the element at pos and moves pos on, to null after the last one. As pos has already
    // left the node, the caller may remove that node and carry on.
    TYPE& GetNext(POSITION& pos)
    {
        CNode* n = Node(pos);
        pos = Pos(n->pNext);
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const
    {
        CNode* n = Node(pos);
        pos = Pos(n->pNext);
        return n->data;
    }
    TYPE& GetPrev(POSITION& pos)
    {
        CNode* n = Node(pos);
        pos = Pos(n->pPrev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& pos) const
    {
        CNode* n = Node(pos);
        pos = Pos(n->pPrev);
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return Node(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return Node(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE element) { Node(pos)->data = element; }
    // pos is dead after this call; fetch any neighbour from it beforehand.
    void RemoveAt(POSITION pos) { FreeNode(Node(pos)); }
    POSITION InsertBefore(POSITION pos, ARG_TYPE element)
    {
        // A null position stands for the whole list: here the element goes to the head, in
        // InsertAfter to the tail.
        return pos == nullptr ? AddHead(element) : Pos(LinkBefore(Node(pos), element));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE element)
    {
        return pos == nullptr ? AddTail(element) : Pos(LinkAfter(Node(pos), element));
    }
    // The first element equal to value after startAfter (from the head when NULL).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // Starting behind startAfter lets a caller pass the last match back in to find the next
        // duplicate.
        CNode* n = startAfter ? Node(startAfter)->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (CompareElements<TYPE, TYPE>(&n->data, &value))
                return Pos(n);
        return nullptr;
    }
    // Walks from the head, so the cost grows with the index. With three elements, index 2 takes
    // two steps to the tail and index 3 gives null.
    POSITION FindIndex(INT_PTR index) const
    {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        CNode* n = m_pHead;
        while (index-- > 0)
            n = n->pNext;
        return Pos(n);
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            for (CNode* n = m_pHead; n; n = n->pNext)
                SerializeElements<TYPE>(ar, &n->data, 1);
        } else {
            DWORD_PTR count = ar.ReadCount();
            while (count--) {
                // Value-initialised, so a pointer or number starts as null or zero before it is
                // read; the element is then appended to what the list already holds.
                TYPE value{};
                SerializeElements<TYPE>(ar, &value, 1);
                AddTail(value);
            }
        }
    }

protected:
    static POSITION Pos(CNode* n) { return reinterpret_cast<POSITION>(n); }
    // Only null is caught. The caller must pass a position of a node that is still in this list.
    static CNode* Node(POSITION pos)
    {
        if (pos == nullptr)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* n)
    {
        if (n == nullptr)
            AfxThrowInvalidArgException();
        return n;
    }
    // Counts the node but does not link it, so the caller must do that at once. If the allocation
    // throws, the list and its count are unchanged.
    CNode* NewNode(ARG_TYPE element)
    {
        CNode* n = new CNode{nullptr, nullptr, TYPE(element)};
        ++m_nCount;
        return n;
    }
    // Links a new node in front of next, or at the tail when next is null. Putting B before C in
    // A, C takes A from C's pPrev, then points A's pNext and C's pPrev at B. The old pPrev must be
    // read before it is overwritten; where a neighbour is missing, the head or tail pointer is set
    // instead.
    CNode* LinkBefore(CNode* next, ARG_TYPE element)
    {
        CNode* n = NewNode(element);
        n->pNext = next;
        n->pPrev = next ? next->pPrev : m_pTail;
        (n->pPrev ? n->pPrev->pNext : m_pHead) = n;
        (next ? next->pPrev : m_pTail) = n;
        return n;
    }
    // The tail has no successor, so adding after it becomes LinkBefore(null), an append. A null
    // prev means in front of the head, which for AddTail happens only when the list is empty.
    CNode* LinkAfter(CNode* prev, ARG_TYPE element) { return LinkBefore(prev ? prev->pNext : m_pHead, element); }
    // Joins the two neighbours past n before deleting it. Removing the only node sets both head
    // and tail to null.
    void FreeNode(CNode* n)
    {
        (n->pPrev ? n->pPrev->pNext : m_pHead) = n->pNext;
        (n->pNext ? n->pNext->pPrev : m_pTail) = n->pPrev;
        delete n;
        --m_nCount;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

// Holds pointers without owning them: removing an element or destroying the list does not delete
// the object.
class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override;
};
