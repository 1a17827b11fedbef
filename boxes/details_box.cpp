/*
 * Produces the text of a details box and stores its settings. CDetailsBoxData holds the kind, the
 * style options and an optional custom text; BuildTextArea turns them into cells of markup, and
 * CDetailsBox passes that area to its base class for both measuring and preparing. Saving nests
 * encoded string arrays, the data's inside the box's. Loading accepts several layouts, told apart
 * by their first item.
 */
#include "boxes/details_box.h"

#include "boxes/style_markup.h"
#include "boxes/style_option_presets.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

IMPLEMENT_DYNAMIC(CDetailsBox, CTextAreaBox)

const char* const DETAILS_BOX_NAME = "Details";

namespace {

// Cell numbers of a text area: 1 is the middle of the top row, 6 its west cell and 0 the centre.
const int AREA_CENTRE = 0;
const int AREA_NORTH = 1;
const int AREA_NORTH_WEST = 6;

const char* const PEDIGREE_OF_LINE = "~Pedigree~ ~Of~\r\n";

// One cell carries the name, chosen by kind: north for the headings, north-west for a record,
// centre for a cover sheet. The others get their details alone.
CString DetailsAreaText(int kind, int area, const CStyleOptions& options, const CString& name, const CString& details,
                        CString& styleName)
{
    // Added only when details follow, so a name without details does not end in a line break. Name
    // N and details D in DETAILS_KIND_HEADING give {h+10%}N{h-}{fPedigree - Details}, a line break
    // and D.
    const CString heading = details.IsEmpty() ? CString() : CString("{fPedigree - Details}\r\n");
    switch (kind) {
        case DETAILS_KIND_HEADING:
        case DETAILS_KIND_LARGE_HEADING:
            if (area != AREA_NORTH) {
                styleName = "Pedigree - Details";
                return details;
            }
            styleName = "Pedigree - Name";
            if (kind == DETAILS_KIND_HEADING)
                return "{h+10%}" + name + "{h-}" + heading + details;
            if (HasPedigreeOfBeforeName(options))
                return PEDIGREE_OF_LINE + CString("{h+10%}") + name + "{h-}" + heading + details;
            return "{h+40%}" + name + "{h-}" + heading + details;
        case DETAILS_KIND_RECORD:
            styleName = "Normal";
            if (area == AREA_NORTH_WEST)
                return "{s+}{h+20%}" + name + "{h-}{s-}:\r\n" + details;
            return details;
        // Kinds not named above end up here and are laid out as a cover sheet;
        // BuildDefaultDetailsText has already turned away those outside its range.
        default:
            if (area != AREA_CENTRE) {
                styleName = "Pedigree Cover Sheet - Details";
                return details;
            }
            styleName = "Pedigree Cover Sheet";
            return (HasPedigreeOfBeforeName(options) ? CString(PEDIGREE_OF_LINE) : CString()) + "{s+}{h+20%}" + name +
                   "{h-}{s-}\r\n\r\n\r\n" +
                   (details.IsEmpty() ? CString() : CString("{fPedigree Cover Sheet - Details}\r\n")) + details;
    }
}

} // namespace

void BuildDefaultDetailsText(CTextArea& target, int kind, const CStyleOptions& options)
{
    target.Reset();
    if (kind < DETAILS_KIND_HEADING || kind > DETAILS_KIND_COVER_SHEET)
        return;
    const CString name = BuildRecordNameMarkup(options, NAME_MARKUP_TITLE_HIGHLIGHT, "", "^");
    for (int area = 0; area < TEXT_AREA_CELLS; area++) {
        // Cells 3 to 8 are the west and east cells of the three rows. They use layout 1 except for
        // a record, while the middle cells 0 to 2 use layout 0.
        const int layout = kind != DETAILS_KIND_RECORD && area > 2 ? 1 : 0;
        const CString details = BuildDetailsMarkup(options, layout, TRUE, area);
        CString styleName;
        const CString text = DetailsAreaText(kind, area, options, name, details, styleName);
        target.SetCell(area, styleName, text);
    }
}

void MakeKindDefaultDetailsOptions(int kind, CStyleOptions& options)
{
    MakeDefaultDetailsOptions(kind, GetDefaultDetailsPreset(), options);
}

CDetailsBoxData::CDetailsBoxData(int kind) : m_nKind(kind) { SetDefaultsKeepKind(); }

void CDetailsBoxData::SetDefaults()
{
    m_customText.Reset();
    m_bCustomText = 0;
    m_styleOptions.Clear();
    m_nKind = DETAILS_KIND_NONE;
}

// SetDefaults clears the kind as well, so it is kept aside during the call. The constructor relies
// on this, having set m_nKind first.
void CDetailsBoxData::SetDefaultsKeepKind()
{
    const int kind = m_nKind;
    SetDefaults();
    m_nKind = kind;
}

BOOL CDetailsBoxData::IsEqual(const CDetailsBoxData& other) const
{
    // Negating both sides compares the flags as yes or no, so 1 and 2 count as equal. The custom
    // text is compared even when it is switched off.
    return !m_bCustomText == !other.m_bCustomText && m_styleOptions == other.m_styleOptions &&
           m_nKind == other.m_nKind && m_customText.IsEqual(other.m_customText);
}

CString CDetailsBoxData::SaveToString() const
{
    // LoadFromString finds items by position, so their order and the count of five belong to
    // version d.
    CStringArray items;
    items.Add("d");
    items.Add(DetailsKindLetter(m_nKind));
    items.Add(m_styleOptions.SaveToString());
    items.Add(TriStateToLetter(m_bCustomText));
    items.Add(m_customText.SaveToString());
    return EncodeStringArray(items);
}

BOOL CDetailsBoxData::LoadFromString(const char* text)
{
    // Text that cannot be decoded leaves the defaults with the kind kept; a failure after the kind
    // was read leaves the new kind.
    SetDefaultsKeepKind();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.IsEmpty())
        return FALSE;
    const CString& version = items[0];
    const INT_PTR count = items.GetSize();
    const bool fourMasks = version == "c";
    // Version c spreads its options over items 2 to 5, which makes eight items with the flag at 6
    // and the text at 7. The others have one options item, so five in all, with the flag at 3 and
    // the text at 4.
    if (!(fourMasks ? count == 8 : count == 5 && (version == "a" || version == "b" || version == "d")))
        return FALSE;
    const int kind = DetailsKindFromLetter(items[1]);
    if (kind < 0)
        return FALSE;
    m_nKind = kind;
    BOOL read = FALSE;
    if (version == "a")
        read = m_styleOptions.LoadFromNumber(items[2]);
    else if (version == "b")
        read = m_styleOptions.LoadFromMask(items[2]);
    else if (fourMasks)
        read = m_styleOptions.LoadFromMasks(items[2], items[3], items[4], items[5]);
    else
        read = m_styleOptions.LoadFromString(items[2]);
    if (!read)
        return FALSE;
    const INT_PTR flagItem = fourMasks ? 6 : 3;
    if (!ParseTriState(items[flagItem], &m_bCustomText))
        return FALSE;
    return m_customText.LoadFromString(items[flagItem + 1]);
}

void CDetailsBoxData::BuildTextArea(CTextArea& target, const char* prefix) const
{
    target.Reset();
    if (m_bCustomText)
        target = m_customText;
    else
        BuildDefaultDetailsText(target, m_nKind, m_styleOptions);
    // Prefixing works on the target, after either branch, so the stored custom text keeps its own
    // field names.
    target.PrefixFieldNames(prefix);
}

CDetailsBox::CDetailsBox(int kind) : m_details(kind) { m_data.m_strName = DETAILS_BOX_NAME; }

CCloneableObject* CDetailsBox::Clone() const { return new CDetailsBox(*this); }

BOOL CDetailsBox::IsEqual(const CCloneableObject* other) const
{
    const CDetailsBox* box = dynamic_cast<const CDetailsBox*>(other);
    return box != nullptr && m_data.IsEqual(box->m_data) && m_details.IsEqual(box->m_details) &&
           m_strFieldPrefix == box->m_strFieldPrefix;
}

void CDetailsBox::Reset()
{
    CTextAreaBox::Reset();
    m_details.SetDefaultsKeepKind();
    m_data.m_strName = DETAILS_BOX_NAME;
    m_strFieldPrefix.Empty();
}

CString CDetailsBox::SaveToString() const
{
    CStringArray items;
    items.Add("b");
    items.Add(CBox::SaveToString());
    items.Add(m_details.SaveToString());
    items.Add(m_strFieldPrefix);
    return EncodeStringArray(items);
}

BOOL CDetailsBox::LoadFromString(const char* text)
{
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.IsEmpty())
        return FALSE;
    const INT_PTR count = items.GetSize();
    if (!(items[0] == "a" && count == 3) && !(items[0] == "b" && count == 4))
        return FALSE;
    if (!CBox::LoadFromString(items[1]) || !m_details.LoadFromString(items[2]))
        return FALSE;
    // Version a has no prefix item, so the prefix is emptied rather than left from before.
    m_strFieldPrefix = count == 4 ? items[3] : CString();
    return TRUE;
}

CSize CDetailsBox::MeasureContent(CReg* context, const CBoxLayoutValues*, CDC* dc, int width, int maxHeight,
                                  int heightLeftOnPage, int pageHeight)
{
    CTextArea area;
    // Built anew on each call, so changed options or a changed prefix need no cache refreshed.
    // PrepareForRecord builds the same area, and the two must stay alike for the prepared texts to
    // match the area measured.
    m_details.BuildTextArea(area, m_strFieldPrefix);
    return MeasureText(context, dc, width, maxHeight, heightLeftOnPage, pageHeight, area, 0, FALSE);
}

void CDetailsBox::PrepareForRecord(CReg* context, DWORD record)
{
    CTextArea area;
    m_details.BuildTextArea(area, m_strFieldPrefix);
    PrepareText(context, record, area);
}
