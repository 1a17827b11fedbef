/*
 * Moves the concrete arrays to and from an archive, each as a count followed by its elements. On
 * loading, the count is first checked against the bytes left, then the array is sized, then its
 * slots are filled in order. The integer arrays share one template that fixes the stored width,
 * while objects and strings go through the archive's own operators and bytes go as one block.
 * Storing and loading must stay mirror images, or whatever follows in the archive is read from the
 * wrong place.
 */
#include "platform/core/coll_array.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)

namespace {

// Reads the count of a loading array and checks the bytes its elements need.
INT_PTR ReadCheckedCount(CArchive& ar, ULONGLONG bytesEach)
{
    const DWORD_PTR count = ar.ReadCount();
    // Widened before multiplying, so the product is formed in 64 bits.
    ar.CheckBytesRemaining(static_cast<ULONGLONG>(count) * bytesEach);
    return static_cast<INT_PTR>(count);
}

// STORED is the width in the file, whatever the element type in memory. CDWordArray and CUIntArray
// both use DWORD, so their elements have the same form.
template <class ARRAY, class STORED>
void SerializeIntegers(ARRAY& array, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            ar << static_cast<STORED>(array[i]);
    } else {
        array.SetSize(ReadCheckedCount(ar, sizeof(STORED)));
        for (INT_PTR i = 0; i < array.GetSize(); ++i) {
            STORED v;
            ar >> v;
            array[i] = v;
        }
    }
}

} // namespace

// Only pointers are held: loading overwrites the old ones without deleting the objects they point
// to.
void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << m_data[static_cast<size_t>(i)];
    } else {
        // Each element takes at least a two-byte tag.
        SetSize(ReadCheckedCount(ar, 2));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar >> m_data[static_cast<size_t>(i)];
    }
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (const CString& s : m_data)
            ar << s;
    } else {
        // One byte for each string is only a lower bound, as the lengths are not known until the
        // strings are read.
        SetSize(ReadCheckedCount(ar, 1));
        for (CString& s : m_data)
            ar >> s;
    }
}

INT_PTR CStringArray::Find(LPCTSTR text) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (m_data[static_cast<size_t>(i)] == text)
            return i;
    return -1;
}

void CDWordArray::Serialize(CArchive& ar) { SerializeIntegers<CDWordArray, DWORD>(*this, ar); }

void CUIntArray::Serialize(CArchive& ar) { SerializeIntegers<CUIntArray, DWORD>(*this, ar); }

void CWordArray::Serialize(CArchive& ar) { SerializeIntegers<CWordArray, WORD>(*this, ar); }

void CByteArray::Serialize(CArchive& ar)
{
    // An empty array has a null data pointer, which is passed on with a length of zero.
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        ar.Write(GetData(), static_cast<UINT>(GetSize()));
    } else {
        SetSize(ReadCheckedCount(ar, 1));
        ar.EnsureRead(GetData(), static_cast<UINT>(GetSize()));
    }
}

// A pointer is trivially copyable, so the general template would store its raw address. This
// version stores the objects themselves; the count is the caller's business.
template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** elements, INT_PTR count)
{
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar << elements[i];
        else
            ar >> elements[i];
    }
}
