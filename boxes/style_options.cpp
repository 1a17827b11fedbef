/*
 * Keeps a set of options as bits of four masks and turns it into text and back. Every loader
 * starts with Clear, so a failed load never brings the previous options back; the default anchor
 * outlives Clear, and among the loaders only LoadFromString replaces it, as its last step.
 * IsKeySelected and SelectKey share one mapping from key to bit, which OptionKeyOfMasks reverses.
 * The free functions ask for single options through IsKeySelected or map small kind numbers to
 * letters.
 */
#include "boxes/style_options.h"

#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"
#include "foundation/text_utilities.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The default member initialisers run first, so the assignment works on a complete object and a
// new field needs copying in operator= only.
CStyleOptions::CStyleOptions(const CStyleOptions& other) { *this = other; }

CStyleOptions& CStyleOptions::operator=(const CStyleOptions& other)
{
    if (this != &other) {
        for (int i = 0; i < STYLE_OPTION_MASK_COUNT; ++i)
            m_aMasks[i] = other.m_aMasks[i];
        m_fieldSettings.Copy(other.m_fieldSettings);
        m_nDefaultAnchor = other.m_nDefaultAnchor;
    }
    return *this;
}

void CStyleOptions::Clear()
{
    for (ULONGLONG& mask : m_aMasks)
        mask = 0;
    m_fieldSettings.RemoveAll();
}

bool CStyleOptions::operator==(const CStyleOptions& other) const
{
    for (int i = 0; i < STYLE_OPTION_MASK_COUNT; ++i) {
        if (m_aMasks[i] != other.m_aMasks[i])
            return false;
    }
    // The sizes must match before the loop below, which indexes both arrays with one counter.
    // Settings compare by position, so the same ones in another order are unequal.
    if (m_nDefaultAnchor != other.m_nDefaultAnchor || m_fieldSettings.GetSize() != other.m_fieldSettings.GetSize())
        return false;
    for (INT_PTR i = 0; i < m_fieldSettings.GetSize(); ++i) {
        if (m_fieldSettings[i] != other.m_fieldSettings[i])
            return false;
    }
    return true;
}

BOOL CStyleOptions::IsKeySelected(int key) const
{
    // Keys outside 0 to 255 read as not selected, and SelectKey ignores them, so neither indexes
    // outside the four masks.
    if (key < 0 || key >= STYLE_OPTION_KEY_COUNT)
        return FALSE;
    // Key 230, for example, is bit 38 of mask 3, as 230 / 64 = 3 and 230 % 64 = 38.
    return (m_aMasks[key / 64] >> (key % 64)) & 1U ? TRUE : FALSE;
}

void CStyleOptions::SelectKey(int key, BOOL select)
{
    if (key < 0 || key >= STYLE_OPTION_KEY_COUNT)
        return;
    // The constant must be 64 bits wide, because the shift count goes up to 63.
    const ULONGLONG bit = 1ULL << (key % 64);
    if (select)
        m_aMasks[key / 64] |= bit;
    else
        m_aMasks[key / 64] &= ~bit;
}

// The argument must point to four masks. One common bit is enough for TRUE.
BOOL CStyleOptions::SharesBitWith(const ULONGLONG* masks) const
{
    for (int i = 0; i < STYLE_OPTION_MASK_COUNT; ++i) {
        if ((m_aMasks[i] & masks[i]) != 0)
            return TRUE;
    }
    return FALSE;
}

CString CStyleOptions::SaveToString() const
{
    // LoadFromString reads by position: item 0 is the tag, 1 to 4 the masks, 5 the settings and 6
    // the anchor. The settings are encoded into one item, so the total stays 7 however many there
    // are.
    CStringArray items;
    items.Add("a");
    for (ULONGLONG mask : m_aMasks)
        items.Add(FormatHex64(mask));
    items.Add(EncodeStringArray(m_fieldSettings));
    items.Add(AnchorCodeToText(m_nDefaultAnchor));
    return EncodeStringArray(items);
}

BOOL CStyleOptions::LoadFromString(const char* text)
{
    Clear();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 7 || items[0] != "a")
        return FALSE;
    for (int i = 0; i < STYLE_OPTION_MASK_COUNT; ++i) {
        if (!ParseHex64(items[i + 1], &m_aMasks[i]))
            return FALSE;
    }
    // Decoded into a local array first, so that a failure leaves m_fieldSettings empty, as Clear
    // made it.
    CStringArray settings;
    if (!DecodeStringArray(items[5], settings))
        return FALSE;
    m_fieldSettings.Copy(settings);
    int anchor = STYLE_DEFAULT_ANCHOR;
    if (!ParseAnchorCode(items[6], &anchor))
        return FALSE;
    m_nDefaultAnchor = anchor;
    return TRUE;
}

BOOL CStyleOptions::LoadFromNumber(const char* text)
{
    Clear();
    // Asking for a leading digit refuses an empty text and also the blanks and signs that strtoull
    // would skip or accept.
    if (text == nullptr || *text < '0' || *text > '9')
        return FALSE;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE)
        return FALSE;
    // Higher bits are dropped without an error: 4294967297 (2^32 + 1) selects key 0 only.
    m_aMasks[0] = value & 0xFFFFFFFFULL;
    return TRUE;
}

BOOL CStyleOptions::LoadFromMask(const char* text)
{
    Clear();
    return ParseHex64(text, &m_aMasks[0]);
}

BOOL CStyleOptions::LoadFromMasks(const char* mask0, const char* mask1, const char* mask2, const char* mask3)
{
    Clear();
    const char* texts[STYLE_OPTION_MASK_COUNT] = {mask0, mask1, mask2, mask3};
    for (int i = 0; i < STYLE_OPTION_MASK_COUNT; ++i) {
        if (!ParseHex64(texts[i], &m_aMasks[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL ExcludesParentLabel(const CStyleOptions& options) { return options.IsKeySelected(STYLE_KEY_EXCLUDE_PARENT_LABEL); }

BOOL HasPictureAboveName(const CStyleOptions& options) { return options.IsKeySelected(STYLE_KEY_PICTURE_ABOVE_NAME); }

BOOL HasPedigreeOfBeforeName(const CStyleOptions& options) { return options.IsKeySelected(STYLE_KEY_PEDIGREE_OF); }

int LowestSetBit64(DWORD low, DWORD high)
{
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
    const ULONGLONG value = (static_cast<ULONGLONG>(high) << 32) | low;
    // __builtin_ctzll has no defined result for zero, so zero gets 64, one past the last bit.
    if (value == 0)
        return 64;
    return __builtin_ctzll(value);
}

int OptionKeyOfMasks(const ULONGLONG* masks)
{
    for (int i = 0; i < STYLE_OPTION_MASK_COUNT; ++i) {
        // Masks of 0, 8, 0, 0 give 64 * 1 + 3 = 67.
        if (masks[i] != 0)
            return 64 * i + LowestSetBit64(static_cast<DWORD>(masks[i]), static_cast<DWORD>(masks[i] >> 32));
    }
    return -1;
}

namespace {
// The index is the kind number. The limit 5 in both functions below must change together with this
// list.
const char* const s_apszDetailsKindLetters[] = {"i", "u", "a", "s", "c"};
}

CString DetailsKindLetter(int kind)
{
    if (kind < 0 || kind >= 5)
        return CString();
    return CString(s_apszDetailsKindLetters[kind]);
}

int DetailsKindFromLetter(const char* letter)
{
    if (letter == nullptr)
        return -1;
    for (int i = 0; i < 5; ++i) {
        if (strcmp(letter, s_apszDetailsKindLetters[i]) == 0)
            return i;
    }
    return -1;
}
