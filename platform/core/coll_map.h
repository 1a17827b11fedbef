// Maps: the CMap template and the class library's concrete maps.
//
// Hash maps with chained buckets. The table starts at 17 buckets
// (InitHashTable sets another size) and grows when it fills, so the order of
// GetNextAssoc is not an order callers may rely on.
//
// Archive forms (Serialize): WriteCount(count), then key and value of each
// pair in iteration order (strings in the CString form, objects as objects,
// WORD keys as WORD). Loading adds each pair with SetAt.
#pragma once

#include "platform/core/coll_array.h"

#include <type_traits>

// Hash of a text key (its characters).
UINT AfxHashText(LPCTSTR key);

// Hash of a key; specialise for other key types.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key)
{
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    // The CString and character pointer branches both go through AfxHashText, so a stored key and
    // the plain text used to look it up give the same hash.
    if constexpr (std::is_same_v<K, CString>) {
        return AfxHashText(key.GetString());
    } else if constexpr (std::is_same_v<K, LPCTSTR> || std::is_same_v<K, LPTSTR>) {
        return AfxHashText(key);
    } else if constexpr (std::is_pointer_v<K>) {
        const auto v = static_cast<ULONGLONG>(reinterpret_cast<UINT_PTR>(key));
        // Heap addresses usually share their low four bits, so those are dropped before a bucket
        // is chosen: 0x1230 and 0x1240 give 0x123 and 0x124. The upper half is folded in, since
        // the cast keeps 32 bits.
        return static_cast<UINT>((v >> 4) ^ (v >> 32));
    } else {
        static_assert(std::is_integral_v<K> || std::is_enum_v<K>, "specialise HashKey for this key type");
        const auto v = static_cast<ULONGLONG>(key);
        return static_cast<UINT>(v ^ (v >> 32));
    }
}

// Each pair lives in its own heap node, chained from the bucket hash % table size. Nodes are
// relinked, not copied, when the table grows, so a reference from operator[] stays valid until its
// pair is removed. Pointers held as keys or values are not owned: removing a pair leaves the
// object behind it alone.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        // Kept so that Rehash and GetNextAssoc need not hash the key again, and so that a
        // differing hash skips the key comparison.
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    // Nodes are allocated one by one, so blockSize has no effect.
    explicit CMap(INT_PTR blockSize = 10) { (void)blockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return static_cast<UINT>(m_table.size()); }

    // value is left untouched when the key is missing.
    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const CAssoc* a = Find(key);
        if (a == nullptr)
            return FALSE;
        value = a->value;
        return TRUE;
    }
    // The value of key, added (zero or empty) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* a = Find(key))
            return a->value;
        return Insert(key)->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_table.empty())
            return FALSE;
        const UINT hash = HashKey<ARG_KEY>(key);
        // link points at the pointer that leads to the current node, bucket head or pNext alike,
        // so unlinking needs no special case for the first node.
        CAssoc** link = &m_table[hash % m_table.size()];
        for (; *link; link = &(*link)->pNext) {
            if ((*link)->nHashValue == hash && CompareElements<KEY, ARG_KEY>(&(*link)->key, &key)) {
                CAssoc* gone = *link;
                *link = gone->pNext;
                delete gone;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc*& head : m_table) {
            while (head) {
                CAssoc* next = head->pNext;
                delete head;
                head = next;
            }
        }
        m_nCount = 0;
    }
    // Sets the number of buckets (used while the map is empty).
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        if (hashSize == 0)
            AfxThrowInvalidArgException();
        // A map that already holds pairs has them moved into a table of the new size.
        if (m_nCount == 0)
            m_table.assign(hashSize, nullptr);
        else
            Rehash(hashSize);
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // Hands out the pair at pos and moves pos to the next, or to null after the last. As pos has
    // moved on, the pair just returned may be removed inside the loop; adding a key may rehash the
    // table and so skip or repeat pairs.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        if (pos == nullptr)
            AfxThrowInvalidArgException();
        const CAssoc* a = reinterpret_cast<const CAssoc*>(pos);
        if (pos == BEFORE_START_POSITION)
            a = FirstFrom(0);
        if (a == nullptr)
            AfxThrowInvalidArgException();
        key = a->key;
        value = a->value;
        // The chain's end leads to the next filled bucket: in a table of 17, a node with hash 35
        // sits in bucket 1, so the search goes on from bucket 2.
        const CAssoc* next = a->pNext ? a->pNext : FirstFrom(a->nHashValue % m_table.size() + 1);
        pos = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            for (CAssoc* head : m_table)
                for (CAssoc* a = head; a; a = a->pNext) {
                    SerializeElements<KEY>(ar, &a->key, 1);
                    SerializeElements<VALUE>(ar, &a->value, 1);
                }
        } else {
            DWORD_PTR count = ar.ReadCount();
            while (count--) {
                KEY key{};
                VALUE value{};
                SerializeElements<KEY>(ar, &key, 1);
                SerializeElements<VALUE>(ar, &value, 1);
                // A key that occurs twice in the archive keeps the later value.
                SetAt(key, value);
            }
        }
    }

protected:
    CAssoc* Find(ARG_KEY key) const
    {
        if (m_table.empty())
            return nullptr;
        const UINT hash = HashKey<ARG_KEY>(key);
        for (CAssoc* a = m_table[hash % m_table.size()]; a; a = a->pNext)
            if (a->nHashValue == hash && CompareElements<KEY, ARG_KEY>(&a->key, &key))
                return a;
        return nullptr;
    }
    // The caller must have found the key missing; no check for a duplicate is made here.
    CAssoc* Insert(ARG_KEY key)
    {
        // The table is allocated on the first insertion and grows before the bucket is chosen, as
        // Rehash replaces it. With 17 buckets, the 35th pair finds 34 present and triggers a
        // rehash to 69.
        if (m_table.empty())
            m_table.assign(17, nullptr);
        else if (static_cast<size_t>(m_nCount) >= m_table.size() * 2)
            Rehash(static_cast<UINT>(m_table.size() * 4 + 1));
        const UINT hash = HashKey<ARG_KEY>(key);
        CAssoc*& head = m_table[hash % m_table.size()];
        // The node takes the old head as its pNext. Should new or the key copy throw, head and
        // m_nCount are still unchanged.
        head = new CAssoc{head, hash, KEY(key), VALUE{}};
        ++m_nCount;
        return head;
    }
    void Rehash(UINT size)
    {
        // Allocated first, so that running out of memory leaves the old table whole.
        std::vector<CAssoc*> table(size, nullptr);
        for (CAssoc* head : m_table) {
            while (head) {
                CAssoc* next = head->pNext;
                CAssoc*& slot = table[head->nHashValue % size];
                head->pNext = slot;
                slot = head;
                head = next;
            }
        }
        m_table.swap(table);
    }
    const CAssoc* FirstFrom(size_t bucket) const
    {
        for (; bucket < m_table.size(); ++bucket)
            if (m_table[bucket])
                return m_table[bucket];
        return nullptr;
    }

    std::vector<CAssoc*> m_table;
    INT_PTR m_nCount = 0;
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
