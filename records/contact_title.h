// CContactTitle: one of the database's standard contact titles ("Mr", "Dr." ...), a
// configuration object that is its name alone. Its text is a fixed marker (the one-item
// string list "a") and its object value stays -1; there is nothing to edit.
#pragma once

#include "document/config_object.h"

class CContactTitle : public CConfigObject {
    DECLARE_DYNCREATE(CContactTitle)
public:
    CCloneableObject* Clone() const override;
    // Equal object values: any two titles are equal.
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override {}
    CString SaveToString() const override;
    // TRUE only for the marker text.
    BOOL LoadFromString(const char* text) override;
    // Empty: the list dialog shows no descriptions.
    CString GetDescription() const override { return CString(); }
    // Nothing to edit: TRUE at once.
    BOOL Edit(CWnd*, const char*, BOOL, CObject*, int) override { return TRUE; }
};
