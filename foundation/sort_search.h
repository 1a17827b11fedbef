// A sort and a binary search that work on any indexable container through
// callbacks: they never copy elements themselves, the container moves them.
#pragma once

#include "platform/core/core.h"

// <0, 0, >0 as element i is less than, equal to or greater than element j.
typedef int (*SORTCOMPAREPROC)(void* container, int i, int j, LPARAM userData);
typedef void (*SORTSWAPPROC)(void* container, int i, int j);
// <0, 0, >0 as the key is less than, equal to or greater than element `index`.
typedef int (*SEARCHCOMPAREPROC)(void* container, const void* key, int index, LPARAM userData);

// Not stable.
void QuickSort(void* container, int count, SORTCOMPAREPROC compare, SORTSWAPPROC swap, LPARAM userData = 0);
// Index of the FIRST element equal to the key, or -(insertion position) - 1.
int BinarySearch(const void* key, void* container, int count, SEARCHCOMPAREPROC compare, LPARAM userData = 0);

// Callbacks over a CStringArray. Modes: 1 ignoring case, 2 shorter first,
// 3 longer first, 4 ignoring accents, 5 ignoring accents and case, other
// exact.
int CompareStringArrayItems(void* array, int i, int j, LPARAM mode);
// `key` is a const char*; `accentsOnly` TRUE ignores accents only, FALSE
// accents and case.
int CompareKeyWithStringArrayItem(void* array, const void* key, int index, LPARAM accentsOnly);
void SwapArrayStrings(void* array, int i, int j);
// Over a CArray<int, int>.
void SwapArrayInts(void* array, int i, int j);
