// Texts in the archive's string form (BYTE length below 255; else BYTE 0xFF, WORD
// length below 0xFFFE; else BYTE 0xFF, WORD 0xFFFF, DWORD length; then the characters),
// written and read through the checksum helpers so that a checksum scope sees them.
#pragma once

#include "platform/core/afx.h"

void ArWriteString(CArchive& ar, const CString& strText);
// Reads in slices, so a damaged length never reserves more than the file holds; the
// archive's end-of-file exception when the text is cut short.
CString ArReadString(CArchive& ar);
