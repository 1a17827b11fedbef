// CStyleOptions: which details of an animal a generated text shows (a
// details box's text, a pedigree chart generation's ancestor cells): the
// selected options as bits of four 64-bit masks (key k is bit k % 64 of
// mask k / 64), the per-field settings in output order, and the text-area
// anchor of fields without a setting of their own.
//
// Text form: the compact string-array codec of "a", the four masks in
// upper-case hexadecimal, the encoded field settings and the anchor code.
// The older forms a box's older text forms hold are read too: one decimal
// number (the low 32 bits of mask 0), mask 0 alone, or the four masks.
#pragma once

#include "platform/core/core.h"

const int STYLE_OPTION_KEY_COUNT = 256;
const int STYLE_OPTION_MASK_COUNT = 4;
const int STYLE_DEFAULT_ANCHOR = 8;

// Option keys the program itself asks about.
enum : int {
    STYLE_KEY_BREED = 1,
    STYLE_KEY_COLOUR = 2,
    STYLE_KEY_DATE_OF_BIRTH = 3,
    STYLE_KEY_REGISTRATION_NO = 4,
    STYLE_KEY_INBREEDING = 11,
    STYLE_KEY_SEX = 28,
    STYLE_KEY_PICTURE_ABOVE_NAME = 30, // ancestor cells only
    STYLE_KEY_FIELD_LABELS = 31,
    STYLE_KEY_BREEDER_OWNER = 36,
    STYLE_KEY_EXCLUDE_PARENT_LABEL = 64,
    STYLE_KEY_PEDIGREE_OF = 230,
};

class CStyleOptions {
public:
    CStyleOptions() = default;

    // Masks 0 and field settings emptied; the default anchor stays.
    void Clear();
    void Copy(const CStyleOptions& other) { *this = other; }
    bool operator==(const CStyleOptions& other) const;
    bool operator!=(const CStyleOptions& other) const { return !(*this == other); }

    BOOL IsKeySelected(int key) const;
    void SelectKey(int key, BOOL select = TRUE);
    BOOL SharesBitWith(const ULONGLONG* masks) const;

    CString SaveToString() const;
    // Each reader clears the set first; on failure what was read before the
    // failing item stays and the caller reports it.
    BOOL LoadFromString(const char* text);
    BOOL LoadFromNumber(const char* text);
    BOOL LoadFromMask(const char* text);
    BOOL LoadFromMasks(const char* mask0, const char* mask1, const char* mask2, const char* mask3);

    ULONGLONG m_aMasks[STYLE_OPTION_MASK_COUNT] = {0, 0, 0, 0};
    CStringArray m_fieldSettings; // texts of CStyleFieldSetting, in output order
    int m_nDefaultAnchor = STYLE_DEFAULT_ANCHOR;

    CStyleOptions(const CStyleOptions& other);
    CStyleOptions& operator=(const CStyleOptions& other);
};

BOOL ExcludesParentLabel(const CStyleOptions& options);
BOOL HasPictureAboveName(const CStyleOptions& options);
BOOL HasPedigreeOfBeforeName(const CStyleOptions& options);

// The key of an option's masks: the lowest set bit of the first non-zero
// mask, counted across the four; -1 when all are zero.
int OptionKeyOfMasks(const ULONGLONG* masks);
// Trailing zero bits of the 64-bit value high:low (asked only for non-zero values).
int LowestSetBit64(DWORD low, DWORD high);

// Details-box kinds and their stored letters "i", "u", "a", "s", "c".
CString DetailsKindLetter(int kind);
// -1 for an unknown letter.
int DetailsKindFromLetter(const char* letter);
