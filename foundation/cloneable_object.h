// CCloneableObject: the base of the program's value-like classes (field
// values, search conditions, sort keys, form boxes, configuration objects).
// Derived classes override Clone and IsEqual; owning arrays rely on them. A value
// routes no commands, so it is a plain object: the record engine, which holds most
// of them, stands below the window half where command targets live.
#pragma once

#include "platform/core/core.h"

class CCloneableObject : public CObject {
    DECLARE_DYNAMIC(CCloneableObject)

public:
    CCloneableObject() = default;
    ~CCloneableObject() override = default;

    // A new object of the same class and state, owned by the caller.
    virtual CCloneableObject* Clone() const;
    // TRUE when `other`, of the same class, holds the same state.
    virtual BOOL IsEqual(const CCloneableObject* other) const;
};
