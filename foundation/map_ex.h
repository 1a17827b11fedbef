// CMapEx: the class library's CMap made copyable. Copying empties the
// target and enters every pair of the source; copying to itself does nothing.
#pragma once

#include "platform/core/core.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMapEx : public CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> {
    typedef CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> Base;

public:
    explicit CMapEx(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}
    CMapEx(const CMapEx& other) : Base(10) { operator=(other); }

    CMapEx& operator=(const CMapEx& other)
    {
        if (&other == this)
            return *this;
        this->RemoveAll();
        POSITION pos = other.GetStartPosition();
        while (pos != nullptr) {
            KEY key;
            VALUE value;
            other.GetNextAssoc(pos, key, value);
            this->SetAt(key, value);
        }
        return *this;
    }
};
