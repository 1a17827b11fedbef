// Small operations on integer arrays, integer sets and pointer arrays, and
// the equality of the class library's string and DWORD arrays.
#pragma once

#include "foundation/array_ex.h"
#include "foundation/byte_buffer.h"

BOOL operator==(const CStringArray& a, const CStringArray& b);
BOOL operator!=(const CStringArray& a, const CStringArray& b);
BOOL operator==(const CDWordArray& a, const CDWordArray& b);
BOOL operator!=(const CDWordArray& a, const CDWordArray& b);

// For each id of a zero-terminated list, set[id] = 1.
void AddIdsToSet(CMap<int, int, int, int>& set, int id, ...);

// Index of the first element equal to `value`, -1 when absent.
template <class ARRAY, class T>
INT_PTR FindInt(const ARRAY& array, T value)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array.GetAt(i) == value)
            return i;
    return -1;
}

// In a buffer seen as 32-bit integers, replaces the first equal to `key`.
BOOL ReplaceIntValue(CByteBuffer& buffer, int key, int value);

// The only distinct value of the array, else 0.
int GetSingleSelection(const CArray<int, int>& selection);

// An array of int pairs.
struct INTPAIR {
    int a;
    int b;
};

class CIntPairArray : public CArrayEx<INTPAIR, const INTPAIR&> {
public:
    void SetAtGrow(INT_PTR index, int a, int b);
};
