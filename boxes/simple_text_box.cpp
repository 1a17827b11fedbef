/*
 * Holds one styled text with its anchor, justification and flags, and passes it to the text area
 * code of the base class. The data class checks and converts the stored form, and the box nests
 * that text beside its own. For measuring and for preparing a record, the box builds a fresh
 * CTextArea from the data, so no prepared copy has to be kept up to date when the data changes.
 */
#include "boxes/simple_text_box.h"

#include "foundation/colour_codes.h"
#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"
#include "render/typesetter.h"

IMPLEMENT_DYNAMIC(CSimpleTextBoxData, CObject)
IMPLEMENT_DYNAMIC(CSimpleTextBox, CTextAreaBox)

namespace {

// This number is also written to the stored text as the anchor, so changing it would not move
// boxes already saved.
const int ANCHOR_NORTH_WEST = 6;

} // namespace

CSimpleTextBoxData::CSimpleTextBoxData() { Reset(); }

// Copies through the assignment operator, so there is one list of fields to maintain.
CSimpleTextBoxData::CSimpleTextBoxData(const CSimpleTextBoxData& other) : CObject() { *this = other; }

// A new field must be added here as well as to Reset, IsEqual and the stored form; Clone depends
// on this list too.
CSimpleTextBoxData& CSimpleTextBoxData::operator=(const CSimpleTextBoxData& other)
{
    m_nAnchor = other.m_nAnchor;
    m_strStyleName = other.m_strStyleName;
    m_strText = other.m_strText;
    m_nJustify = other.m_nJustify;
    m_bDropBlankLines = other.m_bDropBlankLines;
    m_bSideways = other.m_bSideways;
    return *this;
}

void CSimpleTextBoxData::Reset()
{
    m_nAnchor = ANCHOR_NORTH_WEST;
    m_strStyleName = "Default";
    m_strText.Empty();
    m_nJustify = TEXT_JUSTIFY_LEFT;
    m_bDropBlankLines = 0;
    m_bSideways = 0;
}

BOOL CSimpleTextBoxData::IsEqual(const CSimpleTextBoxData& other) const
{
    // The flags are compared by whether they are set, so two different non-zero values count as
    // equal.
    return m_strText == other.m_strText && m_strStyleName == other.m_strStyleName && m_nJustify == other.m_nJustify &&
           m_nAnchor == other.m_nAnchor && !m_bDropBlankLines == !other.m_bDropBlankLines &&
           !m_bSideways == !other.m_bSideways;
}

// LoadFromString reads the items by position, so their order is fixed, and a changed list needs a
// new leading letter.
CString CSimpleTextBoxData::SaveToString() const
{
    CStringArray items;
    items.Add("c");
    items.Add(m_strText);
    items.Add(m_strStyleName);
    items.Add(FormatUInt(static_cast<UINT>(m_nJustify)));
    items.Add(FormatUInt(static_cast<UINT>(m_nAnchor)));
    items.Add(TriStateToLetter(m_bDropBlankLines));
    items.Add(TriStateToLetter(m_bSideways));
    return EncodeStringArray(items);
}

// On FALSE the fields may be partly filled: a bad justification leaves the text and style loaded
// and the rest at their defaults.
BOOL CSimpleTextBoxData::LoadFromString(const char* text)
{
    Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.IsEmpty())
        return FALSE;
    const INT_PTR count = items.GetSize();
    // The letter and the item count must agree. Flags that an older form lacks stay 0 from Reset.
    if (!(items[0] == "a" && count == 5) && !(items[0] == "b" && count == 6) && !(items[0] == "c" && count == 7))
        return FALSE;
    m_strText = items[1];
    m_strStyleName = items[2];
    int justify = 0, anchor = 0;
    if (!ParseInt(items[3], &justify) || justify < 0 || justify > 2)
        return FALSE;
    m_nJustify = justify;
    // Parsed into a local first, so an anchor out of range never reaches the member, which serves
    // as an array index.
    if (!ParseInt(items[4], &anchor) || anchor < 0 || anchor >= TEXT_AREA_CELLS)
        return FALSE;
    m_nAnchor = anchor;
    if (count >= 6 && !ParseTriState(items[5], &m_bDropBlankLines))
        return FALSE;
    if (count >= 7 && !ParseTriState(items[6], &m_bSideways))
        return FALSE;
    return TRUE;
}

void CSimpleTextBoxData::MakeTextArea(CTextArea& area) const
{
    area.Reset();
    area.SetCell(m_nAnchor, m_strStyleName, m_strText);
    // m_nAnchor is a public member that can be set without the check made on loading, so the array
    // write is guarded here.
    if (m_nAnchor >= 0 && m_nAnchor < TEXT_AREA_CELLS)
        area.m_anJustify[m_nAnchor] = m_nJustify;
}

CSimpleTextBox::CSimpleTextBox(const char* name) { m_data.m_strName = name != nullptr ? name : ""; }

// The caller owns the new box.
CCloneableObject* CSimpleTextBox::Clone() const { return new CSimpleTextBox(*this); }

BOOL CSimpleTextBox::IsEqual(const CCloneableObject* other) const
{
    // The cast gives null both for a null argument and for another kind of box, so either compares
    // as unequal.
    const CSimpleTextBox* box = dynamic_cast<const CSimpleTextBox*>(other);
    return box != nullptr && m_data.IsEqual(box->m_data) && m_textData.IsEqual(box->m_textData);
}

void CSimpleTextBox::Reset()
{
    CTextAreaBox::Reset();
    m_textData.Reset();
}

CString CSimpleTextBox::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(CBox::SaveToString());
    items.Add(m_textData.SaveToString());
    return EncodeStringArray(items);
}

BOOL CSimpleTextBox::LoadFromString(const char* text)
{
    m_textData.Reset();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != 3 || items[0] != "a")
        return FALSE;
    // If the box data fails to load, the text data is not read and keeps its defaults.
    return CBox::LoadFromString(items[1]) && m_textData.LoadFromString(items[2]);
}

CSize CSimpleTextBox::MeasureContent(CReg* context, const CBoxLayoutValues*, CDC* dc, int width, int maxHeight,
                                     int heightLeftOnPage, int pageHeight)
{
    CTextArea area;
    m_textData.MakeTextArea(area);
    // Any non-zero tri-state value switches its flag on.
    const int flags =
        (m_textData.m_bDropBlankLines ? TYPESET_TRIM_LINE_FEEDS : 0) | (m_textData.m_bSideways ? TYPESET_ROTATED : 0);
    return MeasureText(context, dc, width, maxHeight, heightLeftOnPage, pageHeight, area, flags, FALSE);
}

void CSimpleTextBox::PrepareForRecord(CReg* context, DWORD record)
{
    CTextArea area;
    m_textData.MakeTextArea(area);
    PrepareText(context, record, area);
}
