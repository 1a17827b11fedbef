/*
 * Keeps a text style as face, point size and attributes, and converts it to and from its text
 * form, a description and a GDI font. Text comes in through LoadFromString, directly or after a
 * name lookup, and SaveToString writes it back; the attribute part is left to CTextStyleAttrs.
 * CreateFont turns the fields into a LOGFONT at the resolution of a device context. The second
 * half builds one long text of standard styles on first use, and both the name list and the
 * filling of a collection walk that text.
 */
#include "render/text_style.h"

#include "foundation/number_text.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/text_style_dlg.h"
#include "ui/dc_with_ppi_override.h"

#include <cmath>
#include <cstring>

IMPLEMENT_DYNCREATE(CTextStyle, CConfigObject)

namespace {

const char DEFAULT_FACE[] = "Times New Roman";
const int DEFAULT_SIZE = 10;
// The most pixels a font height may take, so that a damaged size cannot ask
// the font engine for glyphs of absurd size.
const double MAX_FONT_PIXELS = 32767;

} // namespace

CTextStyle::CTextStyle() : m_strFaceName(DEFAULT_FACE), m_nSize(DEFAULT_SIZE) {}

CTextStyle::CTextStyle(const CTextStyle& other)
    : CConfigObject(other), m_strFaceName(other.m_strFaceName), m_nSize(other.m_nSize), m_attrs(other.m_attrs)
{}

CTextStyle& CTextStyle::operator=(const CTextStyle& other)
{
    CConfigObject::operator=(other);
    m_strFaceName = other.m_strFaceName;
    m_nSize = other.m_nSize;
    m_attrs = other.m_attrs;
    return *this;
}

CCloneableObject* CTextStyle::Clone() const { return new CTextStyle(*this); }

BOOL CTextStyle::IsEqual(const CCloneableObject* other) const
{
    // A null pointer or an object of another class makes the cast give null, and the answer is
    // then FALSE.
    const CTextStyle* style = dynamic_cast<const CTextStyle*>(other);
    return style != nullptr && style->m_nObjectValue == m_nObjectValue && style->m_attrs == m_attrs &&
           style->m_nSize == m_nSize && style->m_strFaceName == m_strFaceName;
}

void CTextStyle::Reset()
{
    m_strFaceName = DEFAULT_FACE;
    m_nSize = DEFAULT_SIZE;
    m_attrs.Reset();
    m_nObjectValue = TEXT_STYLE_OBJECT_VALUE;
}

CString CTextStyle::SaveToString() const
{
    CString text;
    // The CString that m_attrs.Format() returns lives until the end of this statement, so its
    // pointer is valid throughout the call.
    text.Format("%s,%d,%s", static_cast<const char*>(m_strFaceName), m_nSize,
                static_cast<const char*>(m_attrs.Format()));
    return text;
}

BOOL CTextStyle::LoadFromString(const char* text)
{
    if (text == nullptr)
        return FALSE;
    const char* comma = strchr(text, ',');
    if (comma == nullptr || comma == text)
        return FALSE;
    // The face is stored before the size is checked, so "Arial,x" answers FALSE with the new face
    // beside the old size and attributes.
    m_strFaceName = CString(text, static_cast<int>(comma - text));
    const char* rest = comma + 1;
    const char* second = strchr(rest, ',');
    CString sizeText = second != nullptr ? CString(rest, static_cast<int>(second - rest)) : CString(rest);
    int size = 0;
    if (!ParseInt(sizeText, &size))
        return FALSE;
    m_nSize = size;
    // Without a second comma "Normal" is parsed, which clears attributes left from an earlier
    // load.
    m_attrs.Parse(second != nullptr ? second + 1 : "Normal");
    return TRUE;
}

CString CTextStyle::GetDescription() const
{
    CString text;
    text.Format("%s, %d pt", static_cast<const char*>(m_strFaceName), m_nSize);
    CString attributes = m_attrs.Describe();
    if (!attributes.IsEmpty())
        text += ", " + attributes;
    return text;
}

BOOL CTextStyle::Edit(CWnd* parent, const char* caption, BOOL, CObject*, int)
{
    CTextStyleDlg dialog(parent);
    if (caption != nullptr)
        dialog.m_strCaption = caption;
    dialog.m_style = *this;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Reached on OK only; after a cancel this style is as it was, since the dialog worked on its
    // own copy.
    m_strFaceName = dialog.m_style.m_strFaceName;
    m_nSize = dialog.m_style.m_nSize;
    m_attrs = dialog.m_style.m_attrs;
    m_nObjectValue = dialog.m_style.m_nObjectValue;
    return TRUE;
}

BOOL CTextStyle::LoadFromStringWithNames(const char* spec, const CNamedStringMap& names)
{
    if (spec != nullptr) {
        if (strchr(spec, ',') != nullptr) {
            if (LoadFromString(spec))
                return TRUE;
        } else {
            CString text;
            if (names.Lookup(spec, text) && LoadFromString(text))
                return TRUE;
        }
    }
    // Overwrites whatever a failed load left behind, attributes included, so the style is whole
    // even when FALSE is answered. The text repeats DEFAULT_FACE and DEFAULT_SIZE, so keep them in
    // step.
    LoadFromString("Times New Roman,10");
    return FALSE;
}

void CTextStyle::CreateFont(CDC* dc, LOGFONT* logFont, CFont* font, TEXTMETRIC* metrics, double scale) const
{
    LOGFONT lf{};
    // The structure starts zeroed and the last byte is never written, so a face name that is too
    // long is cut but still ends in a null.
    strncpy(lf.lfFaceName, m_strFaceName, LF_FACESIZE - 1);
    lf.lfWeight = (m_attrs.m_wFlags & CTextStyleAttrs::BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (m_attrs.m_wFlags & CTextStyleAttrs::ITALIC) ? TRUE : FALSE;
    lf.lfUnderline = (m_attrs.m_wFlags & CTextStyleAttrs::UNDERLINE) ? TRUE : FALSE;
    // A point is 1/72 inch: size 10 at scale 1 without a device context gives 10 x 96 / 72 = 13.33
    // pixels, stored below as -13.
    double pixels = m_nSize * scale * (dc != nullptr ? GetDCPixelsPerInchY(dc) : 96) / 72.0;
    // The negated comparison also catches a NaN, for which >= is false; zero and negative sizes
    // end at 4 too.
    if (!(pixels >= 4))
        pixels = 4;
    // The cap comes before the cast, because converting a double too large for LONG is undefined.
    // The minus sign makes GDI take the value as character height instead of cell height.
    lf.lfHeight = -static_cast<LONG>(std::min(pixels, MAX_FONT_PIXELS));
    if (logFont != nullptr)
        *logFont = lf;
    // The metrics are measured with the new font, so without a font object they stay unfilled even
    // when asked for.
    if (font == nullptr)
        return;
    font->DeleteObject();
    if (!font->CreateFontIndirect(&lf))
        font->CreateStockObject(SYSTEM_FONT);
    if (metrics != nullptr && dc != nullptr) {
        CFont* previous = dc->SelectObject(font);
        dc->GetTextMetrics(metrics);
        // The caller owns the font and may delete it, which must not happen while it is still
        // selected into a context.
        dc->SelectObject(previous);
    }
}

// ---------------------------------------------------------------- standard styles

namespace {

// One cell of the size table below, whose row is generations - 3 and whose column is the level, 0
// being the parents. Shorter rows are padded with zeros, which are never read because the level
// stays below the number of generations.
struct LEVEL_SIZES {
    int label, name, details;
};

// Label / Name / Details point sizes by generations (3..8) and level.
const LEVEL_SIZES s_aPedigreeSizes[6][8] = {
    {{7, 18, 8}, {7, 15, 8}, {7, 13, 7}},
    {{7, 18, 8}, {7, 14, 8}, {7, 12, 7}, {6, 10, 6}},
    {{7, 16, 8}, {7, 13, 8}, {7, 12, 7}, {6, 9, 6}, {5, 7, 5}},
    {{7, 12, 8}, {7, 11, 8}, {7, 9, 6}, {6, 8, 6}, {5, 7, 5}, {5, 6, 5}},
    {{7, 12, 8}, {7, 11, 8}, {7, 10, 7}, {6, 8, 6}, {5, 7, 5}, {5, 6, 5}, {5, 5, 5}},
    {{7, 12, 8}, {7, 11, 8}, {7, 10, 7}, {6, 8, 6}, {5, 7, 5}, {5, 6, 5}, {5, 5, 5}, {3, 4, 4}},
};

const char* const s_aLevelNames[8] = {"Parents", "G-Parents", "GG-P",     "GGG-P",
                                      "GGGG-P",  "GGGGG-P",   "GGGGGG-P", "GGGGGGG-P"};

// Since the entries are joined with ";" and split again, none may contain one, and a name may not
// contain a comma.
const char* const s_aOtherStyles[] = {
    "Pedigree - Name,Times New Roman,14,Bold SmallCaps",
    "Pedigree - Details,Times New Roman,10",
    "Pedigree - Signature,Times New Roman,12",
    "Pedigree - Name & Address,Times New Roman,12",
    "Logo,Times New Roman,18,Italic",
    "Record Details,Times New Roman,10",
    "Text Form,Courier New,10,FixedWidth",
    "Pedigree Cover Sheet,Times New Roman,14",
    "Pedigree Cover Sheet - Details,Times New Roman,11",
    "Document Table,Courier New,9,FixedWidth",
    "Normal,Times New Roman,11",
    "Picture Label,Times New Roman,7",
    "Ancestor Entry - Parents,Arial,11",
    "Ancestor Entry - G-Parents,Arial,10",
    "Ancestor Entry - GG-P,Arial,9",
    "Ancestor Entry - GGG-P,Arial,9",
};

// Yields 3 entries at the start, 1 + 3 x generations for each chart size (105 over 3 to 8) and the
// 16 of s_aOtherStyles, 124 in all.
CString MakeStandardTextStylesText()
{
    CString text = "Default,Times New Roman,10;Print Header,Times New Roman,12,Bold;Print Footer,Times New Roman,8";
    CString entry;
    for (int generations = 3; generations <= 8; ++generations) {
        entry.Format(";%dG - Gen. Titles,Arial,8,Italic", generations);
        text += entry;
        for (int level = 0; level < generations; ++level) {
            const LEVEL_SIZES& sizes = s_aPedigreeSizes[generations - 3][level];
            const char* name = s_aLevelNames[level];
            // For 3 generations and level 0 the sizes are 7, 18 and 8, so the first entry is "3G -
            // Parents Label,Arial,7,Italic".
            entry.Format(";%dG - %s Label,Arial,%d,Italic;%dG - %s Name,Times New Roman,%d;"
                         "%dG - %s Details,Times New Roman,%d",
                         generations, name, sizes.label, generations, name, sizes.name, generations, name,
                         sizes.details);
            text += entry;
        }
    }
    for (const char* style : s_aOtherStyles)
        text += CString(";") + style;
    return text;
}

// Calls `visit` (name, text form) for each standard style in order.
template <typename Visit>
void ForEachStandardTextStyle(Visit visit)
{
    const CString& all = GetStandardTextStylesText();
    int start = 0;
    while (start < all.GetLength()) {
        int end = all.Find(';', start);
        if (end < 0)
            end = all.GetLength();
        CString entry = all.Mid(start, end - start);
        int comma = entry.Find(',');
        // Only the first comma splits: "Logo,Times New Roman,18,Italic" is visited as "Logo" and
        // "Times New Roman,18,Italic".
        visit(entry.Left(comma), entry.Mid(comma + 1));
        start = end + 1;
    }
}

} // namespace

const CString& GetStandardTextStylesText()
{
    static const CString s_text = MakeStandardTextStylesText();
    return s_text;
}

void GetStandardTextStyleNames(CStringArray& names)
{
    names.RemoveAll();
    ForEachStandardTextStyle([&names](const CString& name, const CString&) { names.Add(name); });
}

void AddStandardTextStyles(CNamedStringMap& texts, CNamedIntMap* values)
{
    ForEachStandardTextStyle([&](const CString& name, const CString& textForm) {
        CString existing;
        // A name already present keeps both its text and its object value, so calling this again
        // on the same collection adds nothing.
        if (texts.Lookup(name, existing))
            return;
        texts.SetAt(name, textForm);
        if (values != nullptr)
            values->SetAt(name, TEXT_STYLE_OBJECT_VALUE);
    });
}
