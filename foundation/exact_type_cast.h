// A downcast that answers at once when the object is exactly of the wanted class, as
// record values nearly always are, and asks dynamic_cast otherwise (a subclass, another
// class, null). Loops over every value of a register spend much of their time in
// dynamic_cast without it.
#pragma once

#include <typeinfo>

template <class T, class TBase>
const T* ExactTypeCast(const TBase* pObject)
{
    if (pObject != nullptr && typeid(*pObject) == typeid(T))
        return static_cast<const T*>(pObject);
    return dynamic_cast<const T*>(pObject);
}
