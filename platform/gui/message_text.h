// The text of a message box laid out for its width: a word longer than a line (a long
// path, say) would run past the box's edge and be cut, as the box does not break words.
#pragma once

#include "platform/core/win_string.h"

// The text with every run of characters between blanks and line breaks that is longer
// than nMaxChars broken into lines of at most nMaxChars: after the last "/" or "\"
// that fits, else at the limit. Blanks and existing line breaks stay as they are.
CString BreakLongWords(const CString& strText, int nMaxChars);
