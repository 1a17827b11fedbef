// Replace-all routines over 8-bit texts. Matches are found left to right,
// never overlap, and inserted replacement text is never scanned again.
#pragma once

#include "platform/core/core.h"

// `textLength` -1 means up to the terminating NUL. Returns `out`.
CString& ReplaceAll(CString& out, const char* text, const char* pattern, const char* replacement, int textLength = -1);
CString& ReplaceAllString(CString& out, const char* text, const char* pattern, char character, int textLength = -1);
// An empty `replacement` deletes the character.
CString& ReplaceCharWithString(CString& out, const char* text, char character, const char* replacement,
                               int textLength = -1);
