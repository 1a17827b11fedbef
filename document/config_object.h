// CConfigObject: a setting object that the user configures inside a
// database (printer/paper configurations, text styles, contact titles,
// import and export layouts, forms). It writes itself as one line of text
// and reads itself back from it; collections keep those texts by name, not
// live objects, so code that needs an object makes an empty one of the kind
// and loads it by name.
//
// The object value is a number of the kind's choosing kept beside the text
// (not in it): text styles set 52, title highlights 55; -1 means not set.
#pragma once

#include "foundation/cloneable_object.h"
#include "foundation/named_string_map.h"

class CWnd;

class CConfigObject : public CCloneableObject {
    DECLARE_DYNAMIC(CConfigObject)
public:
    CConfigObject() = default;
    CConfigObject(const CConfigObject& other) : CCloneableObject(), m_nObjectValue(other.m_nObjectValue) {}
    CConfigObject& operator=(const CConfigObject& other)
    {
        m_nObjectValue = other.m_nObjectValue;
        return *this;
    }

    // Back to the kind's defaults.
    virtual void Reset() = 0;
    // The object's text: one line of 8-bit characters.
    virtual CString SaveToString() const = 0;
    // FALSE when the text is not valid for the kind.
    virtual BOOL LoadFromString(const char* text) = 0;
    // One line describing the object for the collection's list dialog.
    virtual CString GetDescription() const = 0;
    // Runs the kind's editor on this object; TRUE when the user confirmed.
    // `owner` is the collection's owner, `extra` the caller's own value.
    virtual BOOL Edit(CWnd* parent, const char* caption, BOOL isNew, CObject* owner, int extra) = 0;
    // "Click here to view/update the properties of the selected <kind>."
    virtual CString GetPropertiesTip(const char* kindName, int extra) const;
    // "<kind> Properties"
    virtual CString GetPropertiesCaption(const char* kindName, int extra) const;

    // Loads the text stored under the name; FALSE when the name is absent or
    // the text does not load. The object value is left as it is.
    BOOL LoadFromMap(const CNamedStringMap& texts, const char* name);

    int m_nObjectValue = -1;
};
