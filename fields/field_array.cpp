/*
 * Keeps an ordered list of field ids with an optional table from id to position, and a small set
 * of the ids 1 to 96. BuildLookup fills the table on request, and the list's own changing methods
 * drop it first, so Contains and Remove use it while m_bLookupBuilt is set and search with Find
 * otherwise. Serialize stores a flag instead of the table and rebuilds it on loading. CFieldSet is
 * independent of the list and keeps one bit per id.
 */
#include "fields/field_array.h"

#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"

#include <cstdarg>
#include <cstdlib>

// The other constructors delegate here, so the table pointer is null before any of them can reach
// DiscardLookup. The list grows in steps of 32.
CFieldArray::CFieldArray() : m_bLookupBuilt(FALSE), m_pLookup(nullptr) { Base::SetSize(0, 32); }

CFieldArray::CFieldArray(int nFirst, ...) : CFieldArray()
{
    va_list args;
    va_start(args, nFirst);
    AddVaList(nFirst, args);
    va_end(args);
}

CFieldArray::CFieldArray(const CFieldArray& other) : CFieldArray() { CopyFrom(other); }

CFieldArray& CFieldArray::operator=(const CFieldArray& other)
{
    CopyFrom(other);
    return *this;
}

CFieldArray::~CFieldArray() { DiscardLookup(); }

void CFieldArray::CopyFrom(const CFieldArray& other)
{
    if (this == &other)
        return;
    // The table is dropped and not copied, so a copy searches linearly until BuildLookup is called
    // on it.
    DiscardLookup();
    Base::operator=(other);
}

// Flag and table go together: a set flag promises that m_pLookup can be indexed. Freeing a null
// pointer does nothing, so repeated calls are harmless.
void CFieldArray::DiscardLookup()
{
    m_bLookupBuilt = FALSE;
    std::free(m_pLookup);
    m_pLookup = nullptr;
}

INT_PTR CFieldArray::Add(EField nField)
{
    DiscardLookup();
    return Base::Add(nField);
}

void CFieldArray::InsertAt(INT_PTR nIndex, EField nField)
{
    DiscardLookup();
    Base::InsertAt(nIndex, nField);
}

void CFieldArray::SetAt(INT_PTR nIndex, EField nField)
{
    // The position is checked before the table is dropped, so a bad index throws with list and
    // table unchanged.
    if (nIndex < 0 || nIndex >= GetSize())
        AfxThrowInvalidArgException();
    DiscardLookup();
    Base::SetAt(nIndex, nField);
}

void CFieldArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    DiscardLookup();
    Base::RemoveAt(nIndex, nCount);
}

void CFieldArray::RemoveAll()
{
    DiscardLookup();
    Base::RemoveAll();
}

void CFieldArray::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    DiscardLookup();
    Base::SetSize(nNewSize, nGrowBy);
}

// The arguments are read as int up to the first 0. A list without that terminator would read past
// the arguments passed.
void CFieldArray::AddVaList(int nFirst, va_list args)
{
    for (int nField = nFirst; nField != 0; nField = va_arg(args, int))
        Add(static_cast<EField>(nField));
}

void CFieldArray::AddVarArgs(int nFirst, ...)
{
    va_list args;
    va_start(args, nFirst);
    AddVaList(nFirst, args);
    va_end(args);
}

void CFieldArray::AddList(const EField* pList)
{
    for (; pList != nullptr && *pList != field_none; ++pList)
        Add(*pList);
}

// An id repeated in the other list is added once, because Contains already sees the first
// addition. Adding {3, 3} to an empty list gives {3}.
void CFieldArray::AddMissing(const CFieldArray& other)
{
    for (INT_PTR i = 0; i < other.GetSize(); ++i) {
        if (!Contains(other.GetAt(i)))
            Add(other.GetAt(i));
    }
}

int CFieldArray::Find(EField nField) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == nField)
            return int(i);
    }
    return -1;
}

BOOL CFieldArray::Contains(EField nField) const
{
    // The table has entries for 0 to FIELD_ID_TABLE_SIZE - 1. Ids outside that range must go to
    // the linear search, or they would index beyond it.
    if (m_bLookupBuilt && nField >= 0 && nField < FIELD_ID_TABLE_SIZE)
        return m_pLookup[nField] >= 0;
    return Find(nField) >= 0;
}

// Takes out one occurrence. RemoveAt drops the table as positions shift, so a following call
// searches linearly until the table is built again.
BOOL CFieldArray::Remove(EField nField)
{
    int nPos = -1;
    if (m_bLookupBuilt && nField >= 0 && nField < FIELD_ID_TABLE_SIZE)
        nPos = m_pLookup[nField];
    else
        nPos = Find(nField);
    if (nPos < 0)
        return FALSE;
    RemoveAt(nPos);
    return TRUE;
}

int CFieldArray::RemoveAll(const CFieldArray& other)
{
    int nRemoved = 0;
    for (INT_PTR i = 0; i < other.GetSize(); ++i) {
        if (Remove(other.GetAt(i)))
            ++nRemoved;
    }
    return nRemoved;
}

void CFieldArray::BuildLookup()
{
    if (m_pLookup == nullptr) {
        m_pLookup = static_cast<int*>(std::malloc(sizeof(int) * FIELD_ID_TABLE_SIZE));
        if (m_pLookup == nullptr)
            AfxThrowMemoryException();
    }
    // -1 marks an absent id, since 0 is a valid position.
    for (int i = 0; i < FIELD_ID_TABLE_SIZE; ++i)
        m_pLookup[i] = -1;
    for (INT_PTR p = 0; p < GetSize(); ++p) {
        const int nField = GetAt(p);
        // A repeated id keeps its last position: the list {5, 7, 5} leaves 2 in the entry for 5.
        if (nField >= 0 && nField < FIELD_ID_TABLE_SIZE)
            m_pLookup[nField] = int(p);
    }
    m_bLookupBuilt = TRUE;
}

void CFieldArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteByte(ar, 1);
        ArWriteWord(ar, WORD(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ArWriteWord(ar, WORD(GetAt(i)));
        ArWriteWord(ar, m_bLookupBuilt ? 1 : 0);
        return;
    }
    // The old ids and the table go before the first read, so nothing is left to mix with the
    // loaded ids.
    RemoveAll();
    // An array that fails to load is left empty.
    ScopeExit emptyOnFailure([this] { RemoveAll(); });
    if (ArReadByte(ar) != 1)
        AfxThrowArchiveException(CArchiveException::genericException);
    const WORD nCount = ArReadWord(ar);
    for (WORD i = 0; i < nCount; ++i) {
        // Ids index the lookup and the dictionary's tables: one outside the table
        // is damage, not a field.
        const WORD nField = ArReadWord(ar);
        if (nField > dummy_end_marker)
            AfxThrowArchiveException(CArchiveException::genericException);
        // The base method is enough here, since RemoveAll has already dropped the table and it is
        // not rebuilt until all ids are in.
        Base::Add(static_cast<EField>(nField));
    }
    if (ArReadWord(ar) != 0)
        BuildLookup();
    emptyOnFailure.Dismiss();
}

void CFieldSet::Clear()
{
    m_nCount = 0;
    m_bits[0] = m_bits[1] = m_bits[2] = 0;
}

// Id 32 is bit 31 of word 0 and id 33 is bit 0 of word 1. An id outside 1 to 96 is refused with
// the same answer as one already present, so the counts of the callers leave out both.
BOOL CFieldSet::AddOne(int nField)
{
    if (nField < 1 || nField > 96)
        return FALSE;
    DWORD& word = m_bits[(nField - 1) / 32];
    const DWORD mask = 1u << ((nField - 1) % 32);
    if (word & mask)
        return FALSE;
    word |= mask;
    ++m_nCount;
    return TRUE;
}

int CFieldSet::Add(EField nFirst, const EField* pFurther)
{
    if (nFirst == field_none)
        return 0;
    int nAdded = AddOne(nFirst) ? 1 : 0;
    for (; pFurther != nullptr && *pFurther != field_none; ++pFurther)
        nAdded += AddOne(*pFurther) ? 1 : 0;
    return nAdded;
}

int CFieldSet::AddVarArgs(int nFirst, ...)
{
    // A first id of 0 ends the list at once, before va_start, so no va_end is owed.
    if (nFirst == 0)
        return 0;
    int nAdded = AddOne(nFirst) ? 1 : 0;
    va_list args;
    va_start(args, nFirst);
    for (int nField = va_arg(args, int); nField != 0; nField = va_arg(args, int))
        nAdded += AddOne(nField) ? 1 : 0;
    va_end(args);
    return nAdded;
}

BOOL CFieldSet::Contains(EField nField) const
{
    // The same range as in AddOne keeps the word index within the three words.
    if (nField < 1 || nField > 96)
        return FALSE;
    return (m_bits[(nField - 1) / 32] >> ((nField - 1) % 32)) & 1;
}
