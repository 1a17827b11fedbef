// The characters most texts are made of, a few to a group: a preparation draws them
// in a font ahead of a page, a group or a font at a time so that each slice of the
// idle pass stays short, and the page then finds their glyphs made.
#pragma once

inline constexpr const char* COMMON_CHARACTER_GROUPS[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm",
                                                          "nopqrstuvwxyz", "0123456789 .,:;-/()'&"};
