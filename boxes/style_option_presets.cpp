/*
 * Fills style options from a preset, a number whose bits each add an option, and lists and names
 * the presets on offer. The functions that make defaults clear the set first, while the one that
 * adds preset options leaves earlier choices in place. Breed and colour are chosen in one shared
 * place for details boxes and ancestor cells.
 */
#include "boxes/style_option_presets.h"

#include "foundation/term_expansion.h"

namespace {

void SelectBreedAndColour(int preset, CStyleOptions& options)
{
    if ((preset & 1) != 0)
        options.SelectKey(STYLE_KEY_BREED);
    if ((preset & 2) != 0)
        options.SelectKey(STYLE_KEY_COLOUR);
}

} // namespace

void AddDetailsPresetOptions(int preset, CStyleOptions& options)
{
    options.SelectKey(STYLE_KEY_PEDIGREE_OF);
    SelectBreedAndColour(preset, options);
    if ((preset & 4) != 0)
        options.SelectKey(STYLE_KEY_REGISTRATION_NO);
    if ((preset & 8) != 0)
        options.SelectKey(STYLE_KEY_INBREEDING);
}

void MakeDefaultDetailsOptions(int kind, int preset, CStyleOptions& options)
{
    options.Clear();
    switch (kind) {
        case 1:
        case 2:
            options.m_nDefaultAnchor = 8;
            options.SelectKey(STYLE_KEY_BREEDER_OWNER);
            break;
        case 3: options.m_nDefaultAnchor = 6; break;
        case 4: options.m_nDefaultAnchor = 0; break;
        // Leaves before any option is selected, so an unknown kind ends with the set just cleared
        // above.
        default: return;
    }
    options.SelectKey(STYLE_KEY_FIELD_LABELS);
    options.SelectKey(STYLE_KEY_SEX);
    options.SelectKey(STYLE_KEY_DATE_OF_BIRTH);
    AddDetailsPresetOptions(preset, options);
}

void MakeDefaultAncestorOptions(int preset, int generation, CStyleOptions& options)
{
    options.Clear();
    if (generation >= 0 && generation <= 5)
        SelectBreedAndColour(preset, options);
    if (generation >= 0 && generation < 5 && (preset & 4) != 0)
        options.SelectKey(STYLE_KEY_REGISTRATION_NO);
}

int GetDefaultColourPreset() { return 2; }

int GetDefaultDetailsPreset() { return 3; }

CString DescribeDetailsPreset(int preset)
{
    // Text between "~" marks is a term for ExpandTermsText to expand. Preset 13 (1 + 4 + 8) takes
    // "~Breed~" and ends in " + Reg. No.s & Inbreeding".
    const char* base = "~Colour~";
    if ((preset & 3) == 3)
        base = "~Breed~ + ~Colour~";
    else if ((preset & 1) != 0)
        base = "~Breed~";
    CString name = ExpandTermsText(base);
    CString extras;
    if ((preset & 4) != 0)
        extras = "Reg. No.s";
    if ((preset & 8) != 0) {
        if (!extras.IsEmpty())
            extras += " & ";
        extras += "Inbreeding";
    }
    if (!extras.IsEmpty())
        name += " + " + extras;
    return name;
}

void ListDetailsPresets(CArray<int, int>& presets, CStringArray& names, CArray<int, int>& marks)
{
    presets.RemoveAll();
    names.RemoveAll();
    marks.RemoveAll();
    const int defaultPreset = GetDefaultDetailsPreset();
    // The default goes in first and is passed over in the loop, so it is listed once. For b = 1
    // the order is 13, 5, 9, 1, and the whole list holds 12 presets.
    presets.Add(defaultPreset);
    for (int b = 1; b <= 3; ++b) {
        for (int r : {4, 0}) {
            for (int i : {8, 0}) {
                const int preset = b | r | i;
                if (preset != defaultPreset)
                    presets.Add(preset);
            }
        }
    }
    for (INT_PTR p = 0; p < presets.GetSize(); ++p) {
        names.Add(DescribeDetailsPreset(presets[p]));
        marks.Add(1);
    }
}
