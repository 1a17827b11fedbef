/*
 * Converts one field's settings to a six-item text and back. Saving writes the items in a fixed
 * order and loading picks them up by index, so the two have to change together. Loading parses
 * first and assigns last.
 */
#include "boxes/style_field_setting.h"

#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

#include <cstdlib>

void CStyleFieldSetting::Reset()
{
    m_nKey = -1;
    m_strLabel.Empty();
    m_nAnchor = 8;
    m_nUseCustomLabel = 0;
    m_nShowWhenEmpty = 0;
}

CString CStyleFieldSetting::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    CString key;
    key.Format("%d", m_nKey);
    items.Add(key);
    items.Add(m_strLabel);
    items.Add(AnchorCodeToText(m_nAnchor));
    items.Add(TriStateToLetter(m_nUseCustomLabel));
    items.Add(TriStateToLetter(m_nShowWhenEmpty));
    return EncodeStringArray(items);
}

namespace {

BOOL ParseStyleKey(const char* text, int* key)
{
    // strtol alone would accept leading blanks and a sign, so the first character has to be a
    // digit. A key of -1, which Reset sets, can therefore be saved but not loaded.
    if (text == nullptr || *text < '0' || *text > '9')
        return FALSE;
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 255)
        return FALSE;
    *key = static_cast<int>(value);
    return TRUE;
}

} // namespace

BOOL CStyleFieldSetting::LoadFromString(const char* text)
{
    Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 6 || items[0] != "a")
        return FALSE;
    // Parsing into locals leaves the object as Reset made it when a later item is bad.
    int key = -1;
    int anchor = 8;
    int useLabel = 0;
    int showEmpty = 0;
    if (!ParseStyleKey(items[1], &key) || !ParseAnchorCode(items[3], &anchor) || !ParseTriState(items[4], &useLabel) ||
        !ParseTriState(items[5], &showEmpty))
        return FALSE;
    m_nKey = key;
    m_strLabel = items[2];
    m_nAnchor = anchor;
    m_nUseCustomLabel = useLabel;
    m_nShowWhenEmpty = showEmpty;
    return TRUE;
}
