// The packed text form of configuration-object texts in the database file.
//
//   ""                          the empty text
//   "u" <text>                  stored as it is (short texts, texts that do
//                               not get shorter)
//   "c" <m> "," <n+1> "," <enc> zlib data of the text and its NUL (m bytes),
//                               each 3 bytes written as 4 characters of
//                               33 + 6-bit value, most significant first
// The stored form never holds a NUL byte.
#pragma once

#include "platform/core/core.h"

CString EncodePackedText(const char* text);
// The text, or the empty text when `stored` is not a valid stored form.
CString DecodePackedText(const char* stored);
