// The header styles of the pedigree template: which boxes stand above the
// chart (logo, details, picture, the breeder's name and address, or blank
// text boxes), with or without a footer below it (the signature line or the
// "Printed by" line). Each style is a whole landscape form whose chart box
// is a copy of the chart the caller gives; the template registers each as
// one of its layouts.
#pragma once

#include "platform/core/core.h"

class CDocForm;
class CRectAncBox;
class CRectAncDocFormTemplate;

// Sixteen styles; each has a footer variant and, all but one, a plain one.
constexpr int PEDIGREE_HEADER_STYLE_COUNT = 16;
// The footer and plain variants in registration order.
constexpr int PEDIGREE_HEADER_VARIANT_COUNT = 31;

// Whether the style has a variant (with or without its footer).
BOOL HasPedigreeHeaderVariant(int style, BOOL withFooter);
// Builds a style's form (its boxes above a copy of the chart, and the footer
// when asked) and answers the style's name ("Logo+Details+Signature"); an
// empty name and an empty form for a variant that does not exist.
CString BuildPedigreeHeaderForm(int style, BOOL withFooter, const CRectAncBox& chart, CDocForm& form);
// The two numbers kept with a style's layout in the template.
int GetPedigreeHeaderSwitches(int style, BOOL withFooter);
// Registers every variant as a layout of the template, the footer variant of
// the first style first (so it becomes the template's default layout).
void AddPedigreeHeaderStyles(CRectAncDocFormTemplate& pedigreeTemplate, const CRectAncBox& chart);
