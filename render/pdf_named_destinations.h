// Named destinations of a PDF file: names that a viewer opens the file at
// (a page, and a height on it), given on its command line or after "#" in a
// link. They are added to a finished file as an update appended to it (a
// catalogue naming its /Dests, a new cross-reference section pointing back
// to the old one), so the pages as written stay byte for byte as they were.
#pragma once

#include "platform/core/core.h"

#include <vector>

struct PDF_DESTINATION {
    CString strName;   // small letters, digits and dashes
    int nPage = 0;     // from 0
    double dTop = 0.0; // points from the top of the page
};

// TRUE for a name of small letters, digits and dashes: one that a viewer takes
// on its command line and after "#" in an address as it is.
BOOL IsPdfDestinationName(const char* name);

// Adds the destinations to the PDF file at `path` (written by the "PDF file"
// printer: one cross-reference table, pages under the catalogue's page tree).
// The file is replaced whole or not at all; FALSE with the reason in `error`.
BOOL AddPdfNamedDestinations(const char* path, const std::vector<PDF_DESTINATION>& destinations, CString& error);
