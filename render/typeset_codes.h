// The typesetter's brace codes: reading their arguments ("{b+}", "{h+20%}",
// "{T5,10}"), applying size changes, and the plain text of a mark-up text.
// The layout itself (CTypesetter) acts on what these readers return.
#pragma once

#include "foundation/array_ex.h"
#include "platform/core/core.h"

// The bytes that mask a "_" and a "," through the bracket and brace passes.
constexpr char TYPESET_MASKED_UNDERSCORE = '\x01';
constexpr char TYPESET_MASKED_COMMA = '\x02';

// The white space at which lines break and which a finished line drops; a
// hard space ("_") is not among it.
inline bool IsTypesetBlank(char character) { return character == ' ' || character == '\t'; }

// A switch code's argument (b, i, u, s, c, k, H): +1 for "+" (or empty), -1
// for "-", 0 when the code does nothing ("{b1}", "{b++}").
int ParseTypesetSwitch(const char* argument);

// What an "{h...}" code does.
enum ETypesetSizeCode {
    TYPESET_SIZE_IGNORED, // malformed or out of range
    TYPESET_SIZE_PUSH,    // push *change
    TYPESET_SIZE_POP,     // "{h-}": pop the last change
};
// A size change in points is stored as itself; a percentage as N x 256 with
// its sign, so that any magnitude of 256 or more reads as a percentage.
ETypesetSizeCode ParseTypesetSizeChange(const char* argument, int* change);
// The size in points after the changes in the order pushed, clamped to 4..100.
int ApplyTypesetSizeChanges(int basePoints, const CArrayEx<int>& changes);

// What a "{T...}" code does.
enum ETypesetTabCode {
    TYPESET_TABS_CLEAR,    // clear the explicit stops
    TYPESET_TABS_INTERVAL, // clear the explicit stops, *interval is the new default interval
    TYPESET_TABS_STOPS,    // *stops replace the explicit stops
};
ETypesetTabCode ParseTypesetTabStops(const char* argument, int* interval, CArrayEx<int>* stops);

// Undoes the masking bytes in a code's argument or in printed text.
CString UnmaskTypesetText(const char* text);
// A mark-up text without its codes: every {...} dropped (an unclosed "{"
// ends the text), "_" printed as a blank, the masking bytes undone.
CString PlainTextFromMarkup(const char* markup);
