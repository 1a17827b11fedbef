// Type-safe wrappers over the pointer and object collections:
// CTypedPtrArray<CObArray, CFoo*>, CTypedPtrList<CPtrList, CBar*>,
// CTypedPtrMap<CMapStringToOb, CString, CFoo*>. They store what the base
// stores and cast on the way out; archive forms are the base's.
#pragma once

#include "platform/core/coll_array.h"
#include "platform/core/coll_list.h"
#include "platform/core/coll_map.h"

// Accessors that return TYPE cast the stored pointer, while those that return TYPE& view the
// base's own slot as a TYPE, so that assigning through them changes the array. TYPE must therefore
// be a pointer with the same bits as the base's pointer to that object, as when CObject is the
// first base of its class.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
    TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index)); }
    void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
    void SetAtGrow(INT_PTR index, TYPE element) { BASE_CLASS::SetAtGrow(index, element); }
    INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
    // Append, Copy and the array form of InsertAt take the same typed array, so elements of
    // another type cannot slip in under the cast.
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, element, count); }
    void InsertAt(INT_PTR startIndex, CTypedPtrArray* newArray) { BASE_CLASS::InsertAt(startIndex, newArray); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
    const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }
    TYPE operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
};

// As with the array, a non-const list hands out references to its slots, so GetAt(pos) = p
// replaces the element, while a const list gives copies of the pointers.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}

    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    POSITION AddHead(TYPE element) { return BASE_CLASS::AddHead(element); }
    POSITION AddTail(TYPE element) { return BASE_CLASS::AddTail(element); }
    void AddHead(CTypedPtrList* list) { BASE_CLASS::AddHead(list); }
    void AddTail(CTypedPtrList* list) { BASE_CLASS::AddTail(list); }
    TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(pos)); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
    void SetAt(POSITION pos, TYPE element) { BASE_CLASS::SetAt(pos, element); }
    POSITION InsertBefore(POSITION pos, TYPE element) { return BASE_CLASS::InsertBefore(pos, element); }
    POSITION InsertAfter(POSITION pos, TYPE element) { return BASE_CLASS::InsertAfter(pos, element); }
    POSITION Find(TYPE value, POSITION startAfter = nullptr) const { return BASE_CLASS::Find(value, startAfter); }
};

// The base map keeps its own key and value types, and KEY and VALUE are what the caller sees. With
// CMapStringToOb, CString and CFoo*, Lookup takes an LPCTSTR, the base's argument type, while
// GetNextAssoc returns a CString.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    typedef typename BASE_CLASS::BASE_KEY BaseKey;
    typedef typename BASE_CLASS::BASE_ARG_KEY BaseArgKey;
    typedef typename BASE_CLASS::BASE_VALUE BaseValue;

    explicit CTypedPtrMap(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}

    BOOL Lookup(BaseArgKey key, VALUE& value) const
    {
        // The base needs a variable of its own value type to fill, so the answer passes through v.
        // With a CMap base, a miss leaves v null and value is then set to null, where the base's
        // Lookup would leave it alone.
        BaseValue v{};
        const BOOL found = BASE_CLASS::Lookup(key, v);
        value = static_cast<VALUE>(v);
        return found;
    }
    // With a CMap base, a missing key is added with a null value; use Lookup to test for a key
    // without changing the map.
    VALUE& operator[](BaseArgKey key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const
    {
        // Filled in the base's types first and then cast, since the base takes references to its
        // own types.
        BaseKey k{};
        BaseValue v{};
        BASE_CLASS::GetNextAssoc(pos, k, v);
        key = static_cast<KEY>(k);
        value = static_cast<VALUE>(v);
    }
};
