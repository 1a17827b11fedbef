/*
 * Converts the place of a box's edge to and from text, leaving the spacing after the colon to
 * CBoxPosSpec. Loading stores each part as soon as it is read, so after FALSE the object may hold
 * a mix of new and old values.
 */
#include "boxes/box_position.h"

#include "foundation/number_text.h"

#include <cstring>

namespace {

// A letter's index is its relation's value, in both directions. Case matters: 'p' is 0 and 'P' is
// 1. Reordering the letters would change the meaning of saved texts.
const char RELATION_LETTERS[] = "pPlLuU";

} // namespace

char BoxRelationLetter(int relation)
{
    return relation >= 0 && relation < BOX_RELATION_COUNT ? RELATION_LETTERS[relation] : RELATION_LETTERS[0];
}

int BoxRelationOfLetter(char letter)
{
    // strchr also finds the terminator, so a null letter would otherwise give 6, which is no
    // relation.
    const char* found = letter != '\0' ? std::strchr(RELATION_LETTERS, letter) : nullptr;
    return found != nullptr ? static_cast<int>(found - RELATION_LETTERS) : -1;
}

void CBoxPosition::Reset()
{
    m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    m_spacing.Reset();
    m_nBoxId = 0;
}

BOOL CBoxPosition::IsEqual(const CBoxPosition& other) const
{
    return m_nRelation == other.m_nRelation && m_spacing.IsEqual(other.m_spacing) && m_nBoxId == other.m_nBoxId;
}

CString CBoxPosition::SaveToString() const
{
    CString text;
    text.Format("%c%d:", BoxRelationLetter(m_nRelation), m_nBoxId);
    return text + m_spacing.SaveToString();
}

BOOL CBoxPosition::LoadFromString(const char* text)
{
    if (text == nullptr)
        return FALSE;
    const int relation = BoxRelationOfLetter(text[0]);
    if (relation < 0)
        return FALSE;
    m_nRelation = relation;
    const char* colon = std::strchr(text + 1, ':');
    if (colon == nullptr)
        return FALSE;
    int id = 0;
    if (!ParseInt(CString(text + 1, static_cast<int>(colon - text - 1)), &id) || id < 0)
        return FALSE;
    m_nBoxId = id;
    // NamesBox reads m_nRelation, so the relation must be stored before this test.
    if (NamesBox() && id == 0)
        return FALSE;
    return m_spacing.LoadFromString(colon + 1);
}
