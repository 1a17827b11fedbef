// CArrayEx: the class library's CArray made copyable. Copying sizes the
// target to the source's count and copies every element.
#pragma once

#include "platform/core/core.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArrayEx : public CArray<TYPE, ARG_TYPE> {
    typedef CArray<TYPE, ARG_TYPE> Base;

public:
    CArrayEx() = default;
    CArrayEx(const CArrayEx& other) : Base() { operator=(other); }

    CArrayEx& operator=(const CArrayEx& other)
    {
        if (&other == this)
            return *this;
        this->SetSize(other.GetSize());
        for (INT_PTR i = 0; i < other.GetSize(); ++i)
            this->ElementAt(i) = other.GetAt(i);
        return *this;
    }
};
