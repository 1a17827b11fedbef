// The simple search's query: words separated by spaces, each matched anywhere in a field
// value, at its start ("word*") or at its end ("*word"), case and accents ignored.
#pragma once

#include "platform/core/afx.h"

// Splits a query into its terms and their text match flags (TEXT_MATCH_LEFT,
// TEXT_MATCH_RIGHT or TEXT_MATCH_CONTAINS, always with TEXT_MATCH_IGNORE_CASE). Runs of
// spaces give no empty terms; a parenthesised group, nested groups included, stays one term
// with its parentheses; one leading and one trailing "*" are taken off each term, and a term
// left empty is dropped. TRUE when at least one term resulted.
BOOL ParseSimpleSearchQuery(LPCTSTR pszQuery, CStringArray& terms, CDWordArray& modes);

class CEntMatchData;

// The simple search's condition set: for every term in query order and every field pair
// in list order (first field id in the high 16 bits, a linked register's field id in the
// low ones or 0), a text condition on the pair's own field, or on the linked record's
// field through a condition on the link field. The set is relaxed: a record is found
// when any term is in any of the fields.
void BuildSimpleSearchCondition(const CStringArray& terms, const CDWordArray& modes, const CDWordArray& pairs,
                                CEntMatchData& condition);
