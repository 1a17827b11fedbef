// Relationship words by generation: "Sire", "Grandsire", "Great Granddam",
// "GG-Dam", "Children" ... Each generation has 24 words, indexed by
// kind x 4 + plural x 2 + form (kind 0 parent, 1 sire, 2 dam, 3 child,
// 4 son, 5 daughter; form 0 short, 1 long), taken from the term
// "~Gen<n>Names~" when it holds exactly 24 comma-separated words and built
// from English words otherwise. Each generation's list is cached on first
// use for the rest of the run.
#pragma once

#include "platform/core/afx.h"

// GetRelativeWord flags (bits 0-3 hold the kind).
#define RELWORD_PARENT 0x00
#define RELWORD_SIRE 0x01
#define RELWORD_DAM 0x02
#define RELWORD_CHILD 0x03
#define RELWORD_SON 0x04
#define RELWORD_DAUGHTER 0x05
#define RELWORD_PLURAL 0x10
#define RELWORD_LONG 0x20
#define RELWORD_UPPER 0x40
#define RELWORD_LOWER 0x80

// The word for a relative n generations away ("Grandparent", "G-Parent").
CString GenerationName(int generation, const char* word, BOOL longForm);
// Caches generation n's words, from its term or the defaults.
void EnsureGenerationWords(int generation);
// Fills `list` (may be NULL) with generation n's 24 words.
void GetGenerationWordList(int generation, CStringArray* list);
CString GetRelativeWord(int generation, UINT flags);
// The long form of "parent" or "parents".
CString GetRelativeWordAlt(int generation, BOOL plural);
