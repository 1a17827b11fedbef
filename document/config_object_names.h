// Small helpers over the names of configuration objects that the dialogs and the
// reference controls share.
#pragma once

#include "foundation/named_string_map.h"

class CListOrComboRef;

// Whether the name is in the list, ignoring case (fixed and internal names).
BOOL IsConfigObjectNameIn(const CStringArray& names, const char* pszName);
// Refills a list or combo box with the names of a collection's texts, each carrying its
// object value as item data; the box keeps its selected position.
void FillConfigObjectNames(CListOrComboRef& box, const CNamedStringMap& texts, const CNamedIntMap& values);
