// The file kinds from which file filters, default extensions and name checks
// are derived: each has a display name and a list of extensions; kinds 20 to
// 23 stand for groups of other kinds and have no extensions of their own.
#pragma once

#include "platform/core/core.h"

enum EFileExtension {
    FILEKIND_ALL = 0,
    FILEKIND_WORD = 1,
    FILEKIND_GEDCOM = 2,
    FILEKIND_EMF = 3,
    FILEKIND_WMF = 4,
    FILEKIND_JPEG = 5,
    FILEKIND_PNG = 6,
    FILEKIND_OWN_PICTURE = 7,
    FILEKIND_BMP = 8,
    FILEKIND_HTML = 9,
    FILEKIND_PDF = 10,
    FILEKIND_HELP = 11,
    FILEKIND_DLL = 12,
    FILEKIND_EXE = 13,
    FILEKIND_STANDARD_GENE_CONFIG = 14,
    FILEKIND_TXT = 15,
    FILEKIND_CSV = 16,
    FILEKIND_WEB_DATABASE = 17,
    FILEKIND_XML = 18,
    FILEKIND_DATABASE = 19,
    FILEKIND_GENE_CONFIG = 20,
    FILEKIND_PICTURE = 21,
    FILEKIND_BITMAP = 22,
    FILEKIND_TEXT = 23,
};

// The display name ("unknown" for a value outside the table).
CString GetFileKindName(int kind);
// The comma-separated extensions ("???" outside 1..23); with `firstOnly`
// only the text before the first comma.
CString GetFileKindExtensions(int kind, BOOL firstOnly);
// The first kind 1..23 with an extension equal (case ignored) to the text
// after the last "." of the name; 0 when there is none.
int FileKindFromExtension(const char* fileName);
