// CMapEx: the class library's CMap made copyable, exchangeable and comparable. Copying empties
// the target and enters every pair of the source; copying to itself does nothing.
// Two maps are equal when they hold the same count and every key of one maps to the
// same value in the other.
#pragma once

#include "platform/core/core.h"

#include <utility>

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

    // Exchanges the pairs, as they stand in their table, with another map: neither map's
    // iteration order changes.
    void Swap(CMapEx& other) noexcept
    {
        this->m_table.swap(other.m_table);
        std::swap(this->m_nCount, other.m_nCount);
    }

    bool operator==(const CMapEx& other) const
    {
        if (this->GetCount() != other.GetCount())
            return false;
        POSITION pos = this->GetStartPosition();
        while (pos != nullptr) {
            KEY key;
            VALUE value{};
            VALUE otherValue{};
            this->GetNextAssoc(pos, key, value);
            if (!other.Lookup(key, otherValue) || !(otherValue == value))
                return false;
        }
        return true;
    }
};
