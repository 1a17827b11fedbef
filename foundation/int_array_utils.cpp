/*
 * Compares arrays by size and then element by element, and offers independent helpers for integer
 * sets, buffers, selections and pairs.
 */
#include "foundation/int_array_utils.h"

#include <cstdarg>
#include <cstring>

BOOL operator==(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (strcmp(a.GetAt(i), b.GetAt(i)) != 0 || a.GetAt(i).GetLength() != b.GetAt(i).GetLength())
            return FALSE;
    return TRUE;
}

BOOL operator!=(const CStringArray& a, const CStringArray& b) { return !(a == b); }

BOOL operator==(const CDWordArray& a, const CDWordArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i) != b.GetAt(i))
            return FALSE;
    return TRUE;
}

BOOL operator!=(const CDWordArray& a, const CDWordArray& b) { return !(a == b); }

void AddIdsToSet(CMap<int, int, int, int>& set, int id, ...)
{
    va_list args;
    va_start(args, id);
    // The closing zero is the only end mark, so every call must pass one, and 0 itself can never
    // be added.
    for (int next = id; next != 0; next = va_arg(args, int))
        set[next] = 1;
    va_end(args);
}

BOOL ReplaceIntValue(CByteBuffer& buffer, int key, int value)
{
    // The division drops an incomplete tail: 10 bytes are searched as two integers. Copying with
    // memcpy avoids any need for the data to be aligned.
    int count = buffer.GetLength() / 4;
    BYTE* data = buffer.GetData();
    for (int i = 0; i < count; ++i) {
        int v;
        memcpy(&v, data + 4 * i, 4);
        if (v == key) {
            memcpy(data + 4 * i, &value, 4);
            return TRUE;
        }
    }
    return FALSE;
}

int GetSingleSelection(const CArray<int, int>& selection)
{
    if (selection.GetSize() == 0)
        return 0;
    // 7, 7, 7 gives 7, while 7, 8 gives 0. A result of 0 may also mean an empty array or one
    // holding only zeros.
    int first = selection.GetAt(0);
    for (INT_PTR i = 1; i < selection.GetSize(); ++i)
        if (selection.GetAt(i) != first)
            return 0;
    return first;
}

void CIntPairArray::SetAtGrow(INT_PTR index, int a, int b)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    // The array only grows here: index 5 in an array of 2 makes the size 6.
    if (index >= GetSize())
        SetSize(index + 1);
    ElementAt(index).a = a;
    ElementAt(index).b = b;
}
