// The default style options of details boxes and of pedigree chart
// generations, and the details presets offered to the user: bits 0 and 1
// choose breed, colour or both, bit 2 adds the registration number and
// bit 3 the inbreeding coefficient.
#pragma once

#include "boxes/style_options.h"

// Kind 1 or 2 (anchor 8, breeder/owner), 3 (anchor North-West) or 4
// (Centre) select field labels, sex, date of birth and the preset; any other
// kind leaves the options cleared.
void MakeDefaultDetailsOptions(int kind, int preset, CStyleOptions& options);
// Generation 0 is the parents: breed and colour as the preset says up to
// generation 5, the registration number up to generation 4.
void MakeDefaultAncestorOptions(int preset, int generation, CStyleOptions& options);
void AddDetailsPresetOptions(int preset, CStyleOptions& options);

int GetDefaultColourPreset();
int GetDefaultDetailsPreset();
CString DescribeDetailsPreset(int preset);
void ListDetailsPresets(CArray<int, int>& presets, CStringArray& names, CArray<int, int>& marks);
