// The parts of the guides that the program writes from its own tables ("%table
// name" in the guides' text), so that they never go out of date:
//
//     animal-fields    the fields of an animal, each with its field code and
//     contact-fields   what it holds; a contact's likewise
//     animal-names     the further names the codes of an animal or a contact
//     contact-names    take (worked out by the program, not typed)
//     animal-links     the links of an animal or a contact, and the codes that
//     contact-links    reach the linked record's fields through them
//     text-styles      the text styles every database starts with, each with
//                      its font, less those of each generation of a pedigree
//                      chart (IsGenerationTextStyle)
//
// Each comes as terms (GUIDE_TERM blocks: a field's label, and its code and
// what it holds), in the wording in use, each with what it stands for ("field",
// "link" or "text style") in its kind.
#pragma once

#include "render/guide_text.h"

#include <vector>

// Appends the blocks of the table of that name. FALSE when there is no table of
// that name, or the record types are not defined yet.
BOOL GetGuideTable(const char* name, std::vector<GUIDE_BLOCK>& blocks);

// Whether a standard text style is one of a generation of the pedigree charts of 3 to
// 8 generations ("5G - GG-P Name"), which the text styles' table leaves to the guide.
BOOL IsGenerationTextStyle(const char* name);
