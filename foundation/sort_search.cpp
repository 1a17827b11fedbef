/*
 * Sorts and searches containers that are known only as a void pointer, through callbacks that
 * compare or swap elements by index. QuickSort splits long ranges around a pivot and leaves short
 * ones to a selection sort; BinarySearch compares a key with the elements of an already sorted
 * container. The remaining functions are callbacks for string and int arrays, and each casts the
 * pointer straight to its array type, so container and callback must match. A search finds its key
 * reliably only if the array was sorted by the same comparison.
 */
#include "foundation/sort_search.h"

#include "foundation/string_utils.h"

#include <cstring>
#include <utility>

namespace {

// Moves the largest element of lo..hi to hi, repeatedly (ranges of up to 8).
void ShortSort(void* container, int lo, int hi, SORTCOMPAREPROC compare, SORTSWAPPROC swap, LPARAM userData)
{
    while (hi > lo) {
        int max = lo;
        for (int p = lo + 1; p <= hi; ++p)
            if (compare(container, p, max, userData) > 0)
                max = p;
        if (max != hi)
            swap(container, max, hi);
        --hi;
    }
}

} // namespace

void QuickSort(void* container, int count, SORTCOMPAREPROC compare, SORTSWAPPROC swap, LPARAM userData)
{
    if (count < 2)
        return;
    // The larger part is put aside and the smaller sorted first, so the
    // stack never holds more than log2(count) ranges.
    int loStack[32], hiStack[32];
    int depth = 0;
    int lo = 0, hi = count - 1;
    for (;;) {
        int size = hi - lo + 1;
        if (size <= 8)
            ShortSort(container, lo, hi, compare, swap, userData);
        else {
            int mid = lo + size / 2;
            // The pivot waits at lo, outside the scans and swaps below, because the callback
            // compares by index and the pivot must keep one index until the split is done.
            swap(container, mid, lo);
            int j = lo;
            int c = hi + 1;
            for (;;) {
                do
                    ++j;
                while (j <= hi && compare(container, j, lo, userData) <= 0);
                do
                    --c;
                while (c > lo && compare(container, c, lo, userData) >= 0);
                // Once the scans have crossed, whatever lies between c and j equals the pivot and
                // needs no more sorting.
                if (c < j)
                    break;
                swap(container, j, c);
            }
            if (c != lo)
                swap(container, lo, c);

            // Parts lo..c-1 and j..hi.
            if (c - 1 - lo >= hi - j) {
                if (lo < c - 1) {
                    loStack[depth] = lo;
                    hiStack[depth] = c - 1;
                    ++depth;
                }
                if (j < hi) {
                    lo = j;
                    continue;
                }
            } else {
                if (j < hi) {
                    loStack[depth] = j;
                    hiStack[depth] = hi;
                    ++depth;
                }
                if (lo < c - 1) {
                    hi = c - 1;
                    continue;
                }
            }
        }
        if (depth == 0)
            return;
        --depth;
        lo = loStack[depth];
        hi = hiStack[depth];
    }
}

int BinarySearch(const void* key, void* container, int count, SEARCHCOMPAREPROC compare, LPARAM userData)
{
    int lo = 0, hi = count - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int d = compare(container, key, mid, userData);
        if (d == 0) {
            // Several elements may equal the key, so step back to the first; this costs one
            // compare per equal element passed.
            while (mid > 0 && compare(container, key, mid - 1, userData) == 0)
                --mid;
            return mid;
        }
        if (d < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // Here lo is hi + 1 and is the insertion position, so this is -lo - 1: a key beyond 3 elements
    // ends with hi = 2 and gives -4, an empty container gives -1.
    return -hi - 2;
}

int CompareStringArrayItems(void* array, int i, int j, LPARAM mode)
{
    const CStringArray& a = *static_cast<const CStringArray*>(array);
    const CString& x = a.GetAt(i);
    const CString& y = a.GetAt(j);
    switch (mode) {
        case 1: return CompareNoCase1252(x, y);
        // Lengths are never negative, so the difference cannot overflow.
        case 2: return x.GetLength() - y.GetLength();
        case 3: return y.GetLength() - x.GetLength();
        case 4: return CompareIgnoringAccents(x, y);
        case 5: return CompareIgnoringAccentsAndCase(x, y);
        default: return strcmp(x, y);
    }
}

int CompareKeyWithStringArrayItem(void* array, const void* key, int index, LPARAM accentsOnly)
{
    const CStringArray& a = *static_cast<const CStringArray*>(array);
    const char* k = static_cast<const char*>(key);
    // TRUE matches an array sorted with mode 4 of CompareStringArrayItems, FALSE one sorted with
    // mode 5.
    return accentsOnly ? CompareIgnoringAccents(k, a.GetAt(index)) : CompareIgnoringAccentsAndCase(k, a.GetAt(index));
}

void SwapArrayStrings(void* array, int i, int j)
{
    CStringArray& a = *static_cast<CStringArray*>(array);
    if (i < 0 || j < 0 || i >= a.GetSize() || j >= a.GetSize())
        AfxThrowInvalidArgException();
    std::swap(a[i], a[j]);
}

void SwapArrayInts(void* array, int i, int j)
{
    CArray<int, int>& a = *static_cast<CArray<int, int>*>(array);
    if (i < 0 || j < 0 || i >= a.GetSize() || j >= a.GetSize())
        AfxThrowInvalidArgException();
    std::swap(a[i], a[j]);
}
