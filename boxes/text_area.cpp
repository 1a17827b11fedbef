/*
 * Holds nine text cells and a paragraph gap, and saves them as one flat list of strings. Reset
 * supplies the starting state for the constructor, and the setters and PrefixFieldNames then
 * change cells in place. SaveToString and LoadFromString depend on the same item order. Loading
 * writes into the object as it goes, so a caller that needs defaults after a failure must call
 * Reset itself.
 */
#include "boxes/text_area.h"

#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"
#include "foundation/term_expansion.h"

IMPLEMENT_DYNAMIC(CTextArea, CObject)

namespace {

// The 2 stands for the tag and the gap; with nine cells this makes 2 + 27 = 29.
const int TEXT_AREA_ITEMS = 2 + 3 * TEXT_AREA_CELLS;

} // namespace

// m_anJustify has no initialiser of its own, so Reset gives it its first values.
CTextArea::CTextArea() { Reset(); }

CTextArea::CTextArea(const CTextArea& other) : CObject() { *this = other; }

CTextArea& CTextArea::operator=(const CTextArea& other)
{
    if (&other == this)
        return *this;
    m_nParagraphGap = other.m_nParagraphGap;
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        m_astrStyleNames[cell] = other.m_astrStyleNames[cell];
        m_astrTexts[cell] = other.m_astrTexts[cell];
        m_anJustify[cell] = other.m_anJustify[cell];
    }
    return *this;
}

void CTextArea::Reset()
{
    m_nParagraphGap = 0;
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        m_astrStyleNames[cell] = "Default";
        m_astrTexts[cell].Empty();
        m_anJustify[cell] = cell <= 2 ? TEXT_JUSTIFY_CENTRE : TEXT_JUSTIFY_LEFT;
    }
}

BOOL CTextArea::IsEqual(const CTextArea& other) const
{
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        if (m_astrTexts[cell] != other.m_astrTexts[cell] || m_anJustify[cell] != other.m_anJustify[cell] ||
            m_astrStyleNames[cell] != other.m_astrStyleNames[cell])
            return FALSE;
    return m_nParagraphGap == other.m_nParagraphGap;
}

// Only the texts count; an area with changed styles, justifications or gap is still empty.
BOOL CTextArea::IsEmpty() const
{
    for (const CString& text : m_astrTexts)
        if (!text.IsEmpty())
            return FALSE;
    return TRUE;
}

void CTextArea::PrefixFieldNames(const char* prefix)
{
    if (prefix == nullptr || *prefix == '\0')
        return;
    for (CString& text : m_astrTexts) {
        if (text.IsEmpty())
            continue;
        // Building a second string keeps the look-back on the original characters and keeps a "<"
        // inside the prefix from being prefixed again. With the prefix "X.", "<Name>" becomes
        // "<X.Name>", while "\<" stays as it is.
        CString prefixed;
        for (int i = 0; i < text.GetLength(); i++) {
            prefixed += text[i];
            if (text[i] == '<' && (i == 0 || text[i - 1] != '\\'))
                prefixed += prefix;
        }
        text = prefixed;
    }
}

void CTextArea::SetCell(int cell, const char* styleName, const char* text)
{
    if (cell < 0 || cell >= TEXT_AREA_CELLS)
        return;
    m_astrStyleNames[cell] = styleName != nullptr ? styleName : "";
    m_astrTexts[cell] = ExpandTermsText(text != nullptr ? text : "");
}

void CTextArea::SetAreaText(int cell, const char* text)
{
    if (cell >= 0 && cell < TEXT_AREA_CELLS)
        m_astrTexts[cell] = text != nullptr ? text : "";
}

CString CTextArea::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(FormatUInt(static_cast<UINT>(m_nParagraphGap)));
    for (const CString& text : m_astrTexts)
        items.Add(text);
    // For cell 3 the text is item 5, the justification item 14 and the style name item 23.
    for (int justify : m_anJustify)
        items.Add(FormatUInt(static_cast<UINT>(justify)));
    for (const CString& style : m_astrStyleNames)
        items.Add(style);
    return EncodeStringArray(items);
}

BOOL CTextArea::LoadFromString(const char* text)
{
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() != TEXT_AREA_ITEMS || items[0] != "a")
        return FALSE;
    int gap = 0;
    if (!ParseInt(items[1], &gap) || gap < 0)
        return FALSE;
    m_nParagraphGap = gap;
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        m_astrTexts[cell] = items[2 + cell];
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        int justify = 0;
        // A bad value at cell 4 returns with the gap, all the texts and justifications 0 to 3
        // already replaced, but the style names still the old ones.
        if (!ParseInt(items[2 + TEXT_AREA_CELLS + cell], &justify) || justify < 0 || justify > 2)
            return FALSE;
        m_anJustify[cell] = justify;
    }
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
        m_astrStyleNames[cell] = items[2 + 2 * TEXT_AREA_CELLS + cell];
    return TRUE;
}
