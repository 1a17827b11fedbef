// COwningObArray: an object array that owns its elements and deletes them
// through their virtual destructors; with the helpers that compare and
// search object and pointer arrays.
#pragma once

#include "platform/core/core.h"

class CCloneableObject;

class COwningObArray : public CObArray {
public:
    COwningObArray() = default;
    COwningObArray(const COwningObArray&) = delete;
    COwningObArray& operator=(const COwningObArray&) = delete;
    ~COwningObArray() override;

    // Deletes every element and empties the array.
    void DeleteAll();
    // Makes this array hold clones of the elements of `source`.
    void CopyClones(const CObArray& source);
    INT_PTR Add(CObject* element) { return CObArray::Add(element); }
    INT_PTR Find(const CObject* element) const;
};

// Index of the first element pointer equal to `element`, -1 when absent.
INT_PTR FindInPtrArray(const CObArray& array, const CObject* element);
INT_PTR FindInPtrArray(const CPtrArray& array, const void* element);

// Same counts and, pair by pair, the same class and IsEqual.
BOOL ObjectArraysEqual(const CObArray& a, const CObArray& b);

// Removes later repeats of a pointer; returns the final count.
INT_PTR RemoveDuplicateEntries(CObArray* array);
INT_PTR RemoveDuplicateEntries(CPtrArray* array);
