/*
 * A configuration object without content of its own: it saves as a one-item list holding a fixed
 * marker, and loading only checks for that marker.
 */
#include "records/contact_title.h"

#include "foundation/string_array_codec.h"

IMPLEMENT_DYNCREATE(CContactTitle, CConfigObject)

namespace {

const char* const kMarker = "a";

} // namespace

CCloneableObject* CContactTitle::Clone() const { return new CContactTitle(*this); }

BOOL CContactTitle::IsEqual(const CCloneableObject* other) const
{
    // A null pointer or an object of another class casts to null and compares unequal.
    const auto* title = dynamic_cast<const CContactTitle*>(other);
    return title != nullptr && title->m_nObjectValue == m_nObjectValue;
}

CString CContactTitle::SaveToString() const
{
    CStringArray items;
    items.Add(kMarker);
    return EncodeStringArray(items);
}

BOOL CContactTitle::LoadFromString(const char* text)
{
    Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items))
        return FALSE;
    return items.GetSize() == 1 && items[0] == kMarker;
}
