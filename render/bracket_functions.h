// Output bracket expressions: small commands in square brackets inside an
// output text (box texts of forms, record names built from a template,
// exported text columns) that compute a piece of text from the values
// already substituted into it.
//
// Order of the passes over an output text: field codes and ~Term~ tokens
// (the caller), then these expressions, then the typesetter's brace codes.
//
// An expression is a prefix, a command of one to three lower-case letters
// and an argument: "[,%!e,<$TitleHighlightStyle>,<Title>]" has the prefix
// ",%!", the command "e" and the argument ",<$TitleHighlightStyle>,<Title>".
// The prefix's first character is the command's separator, its second a
// placeholder (or "%" for percentage output), its third a switch of "e".
//
//   e   A,B,C      C expanded; empty: A expanded; B empty: C; else B with
//                  each placeholder replaced by C (C appended after a B
//                  without placeholder unless the switch is "!")
//   s   A,B,C,D    C when A and B are equal, else D
//   zgt zge zlt zle  A,B,C,D  C when the numbers A, B compare so, else D
//   as? ap? an? ad? bn? bx?   sum, factor times value, difference, quotient
//                  ("#DIV/0!"), minimum, maximum of blank-separated items;
//                  ? is f/g (decimal), n/o (integer), c/d (currency, sum
//                  and product only); f, n and c write nothing for zero
//   cu cl cs ct    upper, lower, sentence, title case
//   j              the non-empty lines joined with the prefix (", ")
//   l r            padded on the left or right to the width in the prefix
//   m u            "," masked as 0x02, "_" masked as 0x01 (the typesetter
//                  turns them back)
//   t              a tab
//   xa xd xn       the letters, digits, letters and digits (not expanded)
//   xi             initials of the items
//   xl xr xm xs    first N, last N, N from S characters; B without prefix C
//
// Branches that are not taken are never evaluated. Nothing is reported: an
// expression that cannot be evaluated gives the empty text.
//
// Bounds against hostile texts: evaluations nest at most 64 deep (deeper
// expressions give the empty text) and any one result holds at most
// 262,144 characters (longer results are cut there).
#pragma once

#include "platform/core/core.h"

// The text with every outermost bracket group replaced by the value of its
// expression. A backslash before "[" outside a group prints a plain "[";
// an empty group disappears; an unclosed group at the end is dropped.
CString ExpandBracketFunctions(const char* text);

// The value of one expression: the text between a group's outer brackets,
// nested groups still unexpanded.
CString EvalBracketFunction(const char* expression);
