/*
 * Keeps an array of objects that it deletes itself, and compares, searches and thins out pointer
 * arrays. Copying and comparing go through CCloneableObject, found by dynamic_cast, while
 * searching and removing repeats look at pointer values alone.
 */
#include "foundation/owning_ob_array.h"

#include "foundation/cloneable_object.h"

#include <unordered_set>

COwningObArray::~COwningObArray() { DeleteAll(); }

void COwningObArray::DeleteAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        CObject* element = GetAt(i);
        // The slot is cleared before the delete, so a destructor that looks into the array does
        // not find the dying element.
        SetAt(i, nullptr);
        delete element;
    }
    SetSize(0);
}

void COwningObArray::CopyClones(const CObArray& source)
{
    // Without this test DeleteAll would destroy the source. For the same reason the source may not
    // share elements with this array.
    if (&source == this)
        return;
    DeleteAll();
    SetSize(source.GetSize());
    for (INT_PTR i = 0; i < source.GetSize(); ++i) {
        const CCloneableObject* element = dynamic_cast<const CCloneableObject*>(source.GetAt(i));
        // An element that is null or cannot be cloned leaves a null in its place, so the indexes
        // still match the source.
        SetAt(i, element != nullptr ? element->Clone() : nullptr);
    }
}

INT_PTR COwningObArray::Find(const CObject* element) const { return FindInPtrArray(*this, element); }

INT_PTR FindInPtrArray(const CObArray& array, const CObject* element)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array.GetAt(i) == element)
            return i;
    return -1;
}

INT_PTR FindInPtrArray(const CPtrArray& array, const void* element)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array.GetAt(i) == element)
            return i;
    return -1;
}

BOOL ObjectArraysEqual(const CObArray& a, const CObArray& b)
{
    if (a.GetSize() != b.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        const CCloneableObject* x = dynamic_cast<const CCloneableObject*>(a.GetAt(i));
        const CCloneableObject* y = dynamic_cast<const CCloneableObject*>(b.GetAt(i));
        // A null and an object that is not a CCloneableObject both come out of the cast as null,
        // and so count as equal to each other.
        if (x == nullptr || y == nullptr) {
            if (x != y)
                return FALSE;
            continue;
        }
        if (x->GetRuntimeClass() != y->GetRuntimeClass() || !x->IsEqual(y))
            return FALSE;
    }
    return TRUE;
}

namespace {

template <class ARRAY>
INT_PTR RemoveDuplicates(ARRAY* array)
{
    if (array == nullptr)
        return 0;
    std::unordered_set<const void*> seen;
    INT_PTR out = 0;
    for (INT_PTR i = 0; i < array->GetSize(); ++i) {
        auto element = array->GetAt(i);
        // Kept pointers move forward in place; out never passes i, so no unread entry is
        // overwritten. A B A C becomes A B C and returns 3. Nothing is deleted, and null is
        // treated like any other pointer.
        if (seen.insert(element).second)
            array->SetAt(out++, element);
    }
    array->SetSize(out);
    return out;
}

} // namespace

INT_PTR RemoveDuplicateEntries(CObArray* array) { return RemoveDuplicates(array); }

INT_PTR RemoveDuplicateEntries(CPtrArray* array) { return RemoveDuplicates(array); }
