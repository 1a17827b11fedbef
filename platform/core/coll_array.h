// Arrays: the CArray template and the class library's concrete arrays.
//
// An index outside the array raises CInvalidArgException*. Growing beyond
// memory raises CMemoryException*.
//
// Archive forms (Serialize): WriteCount(size), then the elements:
//   CArray<T>      SerializeElements<T>: the raw bytes of each element for
//                  trivially copyable T, `ar << e` for CString (specialise
//                  SerializeElements for other types)
//   CObArray       each element as an object (CArchive::WriteObject)
//   CStringArray   each string (CString form)
//   CDWordArray / CUIntArray   DWORD each;  CWordArray  WORD each;  CByteArray  the bytes
// A count read from a file is checked against the bytes that remain before
// the array is sized.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/exception.h"
#include "platform/core/object.h"
#include "platform/core/small_object_pool.h"
#include "platform/core/win_string.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

// ---- element helpers, specialisable per type as in the class library
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* elements, INT_PTR count)
{
    if constexpr (std::is_same_v<TYPE, CString>) {
        for (INT_PTR i = 0; i < count; ++i) {
            if (ar.IsStoring())
                ar << elements[i];
            else
                ar >> elements[i];
        }
    } else {
        static_assert(std::is_trivially_copyable_v<TYPE>, "specialise SerializeElements for this element type");
        const auto bytes = static_cast<ULONGLONG>(count) * sizeof(TYPE);
        if (ar.IsStoring()) {
            ar.Write(elements, static_cast<UINT>(bytes));
        } else {
            ar.EnsureRead(elements, static_cast<UINT>(bytes));
        }
    }
}

// Objects are stored as objects (CArchive::WriteObject / ReadObject).
template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** elements, INT_PTR count);

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2)
{
    return *element1 == *element2;
}

// Slots from the small-object pool's own blocks for them (small_object_pool.h): a
// record holds an object array of a pointer per field, and a large register makes
// hundreds of thousands of them at once, whose first touch of fresh heap pages cost
// more than the records.
template <class TYPE>
struct CPooledAllocator {
    using value_type = TYPE;
    CPooledAllocator() = default;
    template <class OTHER>
    CPooledAllocator(const CPooledAllocator<OTHER>&) noexcept
    {}
    TYPE* allocate(size_t count)
    {
        if (count > static_cast<size_t>(-1) / sizeof(TYPE))
            throw std::bad_array_new_length();
        return static_cast<TYPE*>(CSmallObjectPool::AllocateSlots(count * sizeof(TYPE)));
    }
    void deallocate(TYPE* p, size_t count) noexcept { CSmallObjectPool::FreeSlots(p, count * sizeof(TYPE)); }
    template <class OTHER>
    bool operator==(const CPooledAllocator<OTHER>&) const noexcept
    {
        return true;
    }
};

template <class TYPE, class ARG_TYPE = const TYPE&, class ALLOCATOR = std::allocator<TYPE>>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // growBy: how many elements to make room for at a time (-1 keeps the current step).
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1)
    {
        if (newSize < 0)
            AfxThrowInvalidArgException();
        if (growBy >= 0)
            m_nGrowBy = growBy;
        try {
            if (static_cast<size_t>(newSize) > m_data.capacity() && m_nGrowBy > 0) {
                const size_t step = static_cast<size_t>(m_nGrowBy);
                m_data.reserve(std::max(static_cast<size_t>(newSize), m_data.capacity() + step));
            }
            m_data.resize(static_cast<size_t>(newSize));
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(INT_PTR index) const { return m_data[Check(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_data[Check(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_data[Check(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_data[Check(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_data[Check(index)]; }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element)
    {
        if (index < 0)
            AfxThrowInvalidArgException();
        if (index >= GetSize()) {
            TYPE copy(element); // element may live in this array
            SetSize(index + 1);
            m_data[static_cast<size_t>(index)] = std::move(copy);
            return;
        }
        m_data[static_cast<size_t>(index)] = element;
    }
    INT_PTR Add(ARG_TYPE element)
    {
        const INT_PTR index = GetSize();
        // One more at the end grows as resizing by one would (the vector's doubling, or
        // the step asked for once the room is used), without value-filling it first:
        // conditions and field lists are built an element at a time.
        if (m_nGrowBy > 0 && m_data.size() == m_data.capacity()) {
            SetAtGrow(index, element);
            return index;
        }
        try {
            m_data.push_back(element);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        } catch (const std::length_error&) {
            AfxThrowMemoryException();
        }
        return index;
    }
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR old = GetSize();
        if (&src == this) {
            std::vector<TYPE, ALLOCATOR> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return old;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1)
    {
        if (index < 0 || count < 0)
            AfxThrowInvalidArgException();
        TYPE copy(element);
        if (index > GetSize())
            SetSize(index);
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), copy);
    }
    void InsertAt(INT_PTR startIndex, const CArray* newArray)
    {
        if (newArray == nullptr || startIndex < 0)
            AfxThrowInvalidArgException();
        if (startIndex > GetSize())
            SetSize(startIndex);
        std::vector<TYPE, ALLOCATOR> copy(newArray->m_data);
        m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (index < 0 || count < 0 || index + count > GetSize())
            AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        } else {
            const DWORD_PTR count = ar.ReadCount();
            if constexpr (std::is_trivially_copyable_v<TYPE>)
                ar.CheckBytesRemaining(static_cast<ULONGLONG>(count) * sizeof(TYPE));
            SetSize(static_cast<INT_PTR>(count), -1);
        }
        SerializeElements<TYPE>(ar, GetData(), GetSize());
    }

    // Standard iteration, for platform code and range-for.
    typename std::vector<TYPE, ALLOCATOR>::iterator begin() { return m_data.begin(); }
    typename std::vector<TYPE, ALLOCATOR>::iterator end() { return m_data.end(); }
    typename std::vector<TYPE, ALLOCATOR>::const_iterator begin() const { return m_data.begin(); }
    typename std::vector<TYPE, ALLOCATOR>::const_iterator end() const { return m_data.end(); }

protected:
    size_t Check(INT_PTR index) const
    {
        if (index < 0 || index >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::vector<TYPE, ALLOCATOR> m_data;
    INT_PTR m_nGrowBy = 0;
};

class CObArray : public CArray<CObject*, CObject*, CPooledAllocator<CObject*>> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
    // Index of the first element equal to text, -1 when none (helper of ours).
    INT_PTR Find(LPCTSTR text) const;
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};
