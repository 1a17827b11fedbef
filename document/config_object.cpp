/*
 * Supplies the default tip and caption for a kind, and loads an object by finding its text by name
 * and passing it to the kind's own LoadFromString.
 */
#include "document/config_object.h"

IMPLEMENT_DYNAMIC(CConfigObject, CCloneableObject)

CString CConfigObject::GetPropertiesTip(const char* kindName, int) const
{
    CString kind(kindName != nullptr ? kindName : "");
    // The kind stands inside a sentence: "Text Style" ends the tip as "selected text style."
    kind.MakeLower();
    CString tip;
    tip.Format("Click here to view/update the properties of the selected %s.", static_cast<const char*>(kind));
    return tip;
}

CString CConfigObject::GetPropertiesCaption(const char* kindName, int) const
{
    return CString(kindName != nullptr ? kindName : "") + " Properties";
}

BOOL CConfigObject::LoadFromMap(const CNamedStringMap& texts, const char* name)
{
    CString text;
    if (name == nullptr || !texts.Lookup(name, text))
        return FALSE;
    return LoadFromString(text);
}
