#pragma once

// Member functions that answer for a missing object, as GetSafeHwnd does when
// called through a null pointer, test `this` through a volatile copy: the
// optimiser takes `this` to be non-null and would drop a plain test.
inline bool AfxIsNullObject(const void* self)
{
    const void* volatile copy = self;
    return copy == nullptr;
}
