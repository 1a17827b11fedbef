/*
 * Holds the stored description of one box: copies it, compares it, turns it into a flat list of
 * strings and back, and tells which other boxes it refers to. Positions, sizes and the frame write
 * and read their own text, each nested here as one item. Loading accepts two forms of the list,
 * which share the indexes of the items they have in common. Assignment, reset, comparison, saving
 * and loading each name the fields one by one, so a new field has to go into all five.
 */
#include "boxes/box_data.h"

#include "boxes/box_layout_tables.h"
#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"

IMPLEMENT_DYNAMIC(CBoxData, CObject)

CBoxData::CBoxData() : m_crBackColour(DEFAULT_COLOUR) {}

CBoxData::CBoxData(const CBoxData& other) : CObject() { *this = other; }

CBoxData& CBoxData::operator=(const CBoxData& other)
{
    if (&other == this)
        return *this;
    m_strName = other.m_strName;
    m_nId = other.m_nId;
    m_horzPos = other.m_horzPos;
    m_vertPos = other.m_vertPos;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bAllowPageSpanning = other.m_bAllowPageSpanning;
    m_bStretchHeight = other.m_bStretchHeight;
    m_crBackColour = other.m_crBackColour;
    m_frame = other.m_frame;
    return *this;
}

void CBoxData::Reset()
{
    m_strName.Empty();
    m_nId = 0;
    m_horzPos.Reset();
    m_vertPos.Reset();
    m_width.Reset();
    m_height.Reset();
    m_bAllowPageSpanning = 0;
    m_bStretchHeight = 0;
    m_crBackColour = DEFAULT_COLOUR;
    m_frame.Reset();
}

BOOL CBoxData::IsEqual(const CBoxData& other) const
{
    // The flags are negated before comparing, so any two nonzero values match: 1 and 2 count as
    // equal, 0 and 1 do not.
    return m_nId == other.m_nId && m_strName == other.m_strName && m_horzPos.IsEqual(other.m_horzPos) &&
           m_vertPos.IsEqual(other.m_vertPos) && m_width.IsEqual(other.m_width) && m_height.IsEqual(other.m_height) &&
           m_crBackColour == other.m_crBackColour && m_frame.IsEqual(other.m_frame) &&
           !m_bAllowPageSpanning == !other.m_bAllowPageSpanning && !m_bStretchHeight == !other.m_bStretchHeight;
}

CString CBoxData::SaveToString() const
{
    CStringArray items;
    // Items 2, 8, 9 and 12 stay empty so that the others keep the indexes they have in the 14-item
    // form; LoadFromString reads both forms with the same lines.
    items.SetSize(15);
    items[0] = "b";
    items[1] = m_strName;
    items[3].Format("%d", m_nId);
    items[4] = m_horzPos.SaveToString();
    items[5] = m_vertPos.SaveToString();
    items[6] = m_width.SaveToString();
    items[7] = m_height.SaveToString();
    items[10] = TriStateToLetter(m_bAllowPageSpanning);
    items[11] = TriStateToLetter(m_bStretchHeight);
    items[13] = FormatColourText(m_crBackColour);
    items[14] = m_frame.SaveToString();
    return EncodeStringArray(items);
}

BOOL CBoxData::LoadFromString(const char* text)
{
    // Resetting first means that a null or undecodable text leaves the defaults, not the previous
    // box.
    Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.IsEmpty())
        return FALSE;
    const BOOL older = items[0] == "a";
    // The letter and the count must agree. After this check indexes up to 13 exist in both forms,
    // and 14 in form "b" alone.
    if (!(older && items.GetSize() == 14) && !(items[0] == "b" && items.GetSize() == 15))
        return FALSE;
    m_strName = items[1];
    int id = 0;
    if (!ParseInt(items[3], &id) || id < 0)
        return FALSE;
    m_nId = id;
    if (!m_horzPos.LoadFromString(items[4]) || !m_vertPos.LoadFromString(items[5]) ||
        !m_width.LoadFromString(items[6]) || !m_height.LoadFromString(items[7]))
        return FALSE;
    CDecimal lineWidth, spacing;
    lineWidth.m_nPlaces = spacing.m_nPlaces = 8;
    // Form "b" leaves these two items empty, so they are parsed for form "a" only.
    if (older && (!lineWidth.ParseMeasurement(items[8]) || !spacing.ParseMeasurement(items[9])))
        return FALSE;
    if (!ParseTriState(items[10], &m_bAllowPageSpanning) || !ParseTriState(items[11], &m_bStretchHeight))
        return FALSE;
    COLORREF lineColour = DEFAULT_COLOUR;
    if (older && !ParseColourText(items[12], &lineColour))
        return FALSE;
    if (!ParseColourText(items[13], &m_crBackColour))
        return FALSE;
    if (older) {
        m_frame.SetSingleLine(lineWidth, spacing, lineColour);
        return TRUE;
    }
    return m_frame.LoadFromString(items[14]);
}

void CBoxData::SetToFillPage()
{
    for (CBoxPosition* position : {&m_horzPos, &m_vertPos}) {
        position->m_nRelation = BOXREL_FROM_NEAR_MARGIN;
        position->m_nBoxId = 0;
        position->m_spacing = GetStdBoxPosSpec(STD_BOX_POS_FIXED_0);
    }
    m_width = GetStdBoxPosSpec(100);
    m_height = GetStdBoxPosSpec(100);
}

void CBoxData::GetReferencedBoxIds(CDWordArray& ids) const
{
    // An id can appear more than once: with the left spacing and the width both a percentage of
    // box 3, the result is 3, 3.
    ids.RemoveAll();
    for (const CBoxPosition* position : {&m_horzPos, &m_vertPos}) {
        if (position->NamesBox())
            ids.Add(static_cast<DWORD>(position->m_nBoxId));
        if (position->m_spacing.m_nHow == BOXPOS_BOX_PERCENT)
            ids.Add(static_cast<DWORD>(position->m_spacing.m_nBoxId));
    }
    for (const CBoxPosSpec* size : {&m_width, &m_height})
        if (size->m_nHow == BOXPOS_BOX_PERCENT)
            ids.Add(static_cast<DWORD>(size->m_nBoxId));
}
