// Characters outside Windows-1252 in text that is only shown to the user.
//
// The program's text cannot hold a letter such as "Ł": a message that names one (the
// refusal of a file name the program cannot keep) carries a mark in its place, SUB (0x1A,
// the control that stands for a character that cannot be represented), the character's
// code in hex and SUB again. The platform's static texts, and so every message box, show
// the character itself; other text holds the mark as it is.
#pragma once

#include "platform/core/win_string.h"

#include <string>

// The mark of a character; empty for what has no picture of its own to show (a control,
// a mark that joins or turns text, a private or unassigned code, a character the code
// page holds), which is then only named by its code.
CString AfxShownCharacterText(char32_t character);
// The text in UTF-8, each mark as the character it stands for; what only looks like a
// mark stays as it is.
std::string AfxShownTextToUtf8(LPCTSTR text);
