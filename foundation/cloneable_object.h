// CCloneableObject: the base of the program's value-like classes (field
// values, search conditions, sort keys, form boxes, configuration objects).
// Derived classes override Clone and IsEqual; owning arrays rely on them.
#pragma once

#include "platform/core/core.h"
#include "platform/gui/cmd_target.h"

class CCloneableObject : public CCmdTarget {
    DECLARE_DYNAMIC(CCloneableObject)

public:
    CCloneableObject() = default;
    ~CCloneableObject() override = default;

    // A new object of the same class and state, owned by the caller.
    virtual CCloneableObject* Clone() const;
    // TRUE when `other`, of the same class, holds the same state.
    virtual BOOL IsEqual(const CCloneableObject* other) const;
};
