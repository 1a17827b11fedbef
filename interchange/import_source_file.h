// Reading an import source file whole (text imports are read into memory and then cut
// into records; a GEDCOM file is scanned twice).
#pragma once

#include "platform/core/afx.h"

#include <string>

// The file's bytes (at most nMaxBytes of its start); FALSE with the program's message for
// a file that cannot be read ("Failed to open file <path> for read access").
BOOL ReadImportSourceFile(LPCTSTR pszPath, std::string& bytes, CString& strError, size_t nMaxBytes = std::string::npos);
