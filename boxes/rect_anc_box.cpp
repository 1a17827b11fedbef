#include "boxes/rect_anc_box.h"

#include "boxes/style_markup.h"
#include "document/config_object_map_mgr.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "fields/field_ids.h"
#include "foundation/colour_codes.h"
#include "foundation/generation_words.h"
#include "foundation/named_string_map.h"
#include "foundation/string_array_codec.h"
#include "records/ancestor_entry_data.h"
#include "render/text_style.h"
#include "storage/field_link_read_scope.h"
#include "storage/field_name_lookup_scope.h"
#include "storage/reg.h"
#include "ui/dc_with_ppi_override.h"
#include "ui/draw_utils.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CRectAncBox, CBox)

namespace {

// The register of animals in a database.
const int ANIMALS_REGISTER = 1;
const char* const BOX_NAME = "Ancestors";

const char* const s_apszLevelNames[RECT_ANC_MAX_GENERATIONS] = {"Parents", "G-Parents", "GG-P",     "GGG-P",
                                                                "GGGG-P",  "GGGGG-P",   "GGGGGG-P", "GGGGGGG-P"};

int Near(double value) { return static_cast<int>(value + 0.5); }

// A line width in layout units. A chart's width of 0 draws no lines; any other
// width is at least a unit, where a coarse device (a picture of a whole page)
// would round a thin line away.
int LineWidthInUnits(double inches, int unitsPerInch)
{
    return inches > 0 ? std::max(1, Near(inches * unitsPerInch)) : 0;
}

const CNamedStringMap& TextStylesOf(CReg* context)
{
    static const CNamedStringMap s_noStyles;
    const CRegDoc* doc = context != nullptr ? dynamic_cast<const CRegDoc*>(context->GetDocument()) : nullptr;
    return doc != nullptr && doc->GetTextStyles() != nullptr ? doc->GetTextStyles()->GetTexts() : s_noStyles;
}

DWORD ParentOf(CReg* animals, DWORD record, BOOL father)
{
    if (record >= BOX_NO_RECORD)
        return BOX_NO_RECORD;
    return animals->ReadLinkField(record, father ? a_refanimal_father : a_refanimal_mother);
}

// The start of a half: the animal's sire or dam for the root words, else the animal.
DWORD HalfStart(CReg* animals, DWORD record, const CString& root)
{
    if (root == "Father")
        return ParentOf(animals, record, TRUE);
    if (root == "Mother")
        return ParentOf(animals, record, FALSE);
    return record;
}

} // namespace

CString RectAncStyleName(int generations, int generation, const char* part)
{
    CString name;
    if (generation >= 0 && generation < RECT_ANC_MAX_GENERATIONS)
        name.Format("%dG - %s %s", generations, s_apszLevelNames[generation], part);
    return name;
}

CString RectAncTitleStyleName(int generations)
{
    CString name;
    name.Format("%dG - Gen. Titles", generations);
    return name;
}

CRectAncBox::CRectAncBox() { ResetOwnPart(); }

CCloneableObject* CRectAncBox::Clone() const { return new CRectAncBox(*this); }

BOOL CRectAncBox::IsEqual(const CCloneableObject* other) const
{
    const CRectAncBox* box = dynamic_cast<const CRectAncBox*>(other);
    if (box == nullptr || !m_data.IsEqual(box->m_data) || !m_settings.IsEqual(box->m_settings) ||
        m_dwCustomTextMask != box->m_dwCustomTextMask)
        return FALSE;
    const int generations = std::min(m_settings.m_nGenerations, RECT_ANC_MAX_GENERATIONS);
    for (int generation = 0; generation < generations; ++generation)
        if ((m_dwCustomTextMask & (1u << generation)) != 0 &&
            !m_aCustomTexts[generation].IsEqual(box->m_aCustomTexts[generation]))
            return FALSE;
    return m_strFatherRoot == box->m_strFatherRoot && m_strMotherRoot == box->m_strMotherRoot &&
           m_strFatherAltPrefix == box->m_strFatherAltPrefix && m_strMotherAltPrefix == box->m_strMotherAltPrefix;
}

void CRectAncBox::ResetOwnPart()
{
    m_cellTexts.clear();
    m_cellRecords.clear();
    m_nHighlightMode = RECT_ANC_HIGHLIGHT_NONE;
    m_commonNumbers.clear();
    m_occurrences.clear();
    m_repeatNumbers.clear();
    m_settings.SetAllDefaults();
    m_dwCustomTextMask = 0;
    m_data.m_strName = BOX_NAME;
    m_strFatherRoot.Empty();
    m_strFatherAltPrefix.Empty();
    m_strMotherRoot.Empty();
    m_strMotherAltPrefix.Empty();
    m_measureLayout.Reset();
    m_drawLayout.Reset();
}

void CRectAncBox::Reset()
{
    CBox::Reset();
    ResetOwnPart();
}

void CRectAncBox::DiscardLayout()
{
    CBox::DiscardLayout();
    m_measureLayout.Reset();
    m_drawLayout.Reset();
    m_nTitleHeight = 0;
    m_nMeasuredWidth = m_nMeasuredHeight = 0;
    m_nLineWidthX = m_nLineWidthY = m_nSpacingX = m_nSpacingY = 0;
}

int CRectAncBox::GetChartGenerations() const
{
    return IsChartGenerationCount(m_settings.m_nGenerations) ? m_settings.m_nGenerations : 0;
}

CString CRectAncBox::SaveToString() const
{
    CStringArray items;
    items.Add("c");
    items.Add(CBox::SaveToString());
    items.Add(m_settings.SaveToString());
    items.Add(m_strFatherRoot);
    items.Add(m_strFatherAltPrefix);
    items.Add(m_strMotherRoot);
    items.Add(m_strMotherAltPrefix);
    const int generations = std::min(m_settings.m_nGenerations, RECT_ANC_MAX_GENERATIONS);
    DWORD mask = 0;
    for (int generation = 0; generation < generations; ++generation)
        mask |= m_dwCustomTextMask & (1u << generation);
    CString maskText;
    maskText.Format("%u", static_cast<unsigned>(mask));
    items.Add(maskText);
    for (int generation = 0; generation < generations; ++generation)
        if ((mask & (1u << generation)) != 0)
            items.Add(m_aCustomTexts[generation].SaveToString());
    return EncodeStringArray(items);
}

BOOL CRectAncBox::LoadFromString(const char* text)
{
    ResetOwnPart();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() < 1)
        return FALSE;
    const CString tag = items[0];
    const BOOL oldest = tag == "a";
    if (!oldest && tag != "b" && tag != "c")
        return FALSE;
    const int fixedItems = oldest ? 4 : 8;
    if (items.GetSize() < fixedItems)
        return FALSE;
    if (!CBox::LoadFromString(items[1]) || !m_settings.LoadFromString(items[2]))
        return FALSE;
    if (!oldest) {
        m_strFatherRoot = items[3];
        m_strFatherAltPrefix = items[4];
        m_strMotherRoot = items[5];
        m_strMotherAltPrefix = items[6];
    }
    const CString maskText = items[oldest ? 3 : 7];
    char* end = nullptr;
    const unsigned long long mask = std::strtoull(maskText, &end, 10);
    if (maskText.IsEmpty() || maskText[0] == '-' || end == nullptr || *end != '\0' || mask > 0xFFFFFFFFull)
        return FALSE;
    // Only the generations drawn, and no more than there are custom texts.
    const int generations = std::min(m_settings.m_nGenerations, RECT_ANC_MAX_GENERATIONS);
    m_dwCustomTextMask = 0;
    int customTexts = 0;
    for (int generation = 0; generation < generations; ++generation)
        if ((mask & (1ull << generation)) != 0) {
            m_dwCustomTextMask |= 1u << generation;
            ++customTexts;
        }
    if (items.GetSize() != fixedItems + customTexts)
        return FALSE;
    int item = fixedItems;
    for (int generation = 0; generation < generations; ++generation)
        if ((m_dwCustomTextMask & (1u << generation)) != 0 && !m_aCustomTexts[generation].LoadFromString(items[item++]))
            return FALSE;
    if (tag != "c") {
        // Older charts kept their lines in the box's frame.
        const CFrameLine& line = m_data.m_frame.m_lines[0];
        m_settings.m_lineThickness = line.m_width;
        m_settings.m_crLine = line.m_crColour;
        m_settings.m_spacing = m_data.m_frame.m_padX;
        m_data.m_frame.Reset();
    }
    return TRUE;
}

CTextArea CRectAncBox::BuildDefaultGenerationText(int generation) const
{
    CTextArea area;
    area.Reset();
    if (generation < 0 || generation >= RECT_ANC_SLOTS)
        return area;
    const int generations = m_settings.m_nGenerations;
    const CStyleOptions& options = m_settings.m_aStyles[generation];
    const BOOL bracketed = m_settings.m_nGridStyle == RECT_ANC_BRACKETED;
    const CString labelStyle = RectAncStyleName(generations, generation, "Label");
    const CString nameStyle = RectAncStyleName(generations, generation, "Name");
    const CString detailsStyle = RectAncStyleName(generations, generation, "Details");
    const int nw = 6;
    if (!bracketed && !ExcludesParentLabel(options) && generation <= 2) {
        area.m_astrTexts[nw] = "<GenderAsAncestor>";
        area.m_astrStyleNames[nw] = labelStyle;
    }
    area.m_astrTexts[0] = BuildAncestorNameMarkup(options, 3, "", "^");
    area.m_astrStyleNames[0] = nameStyle;
    const BOOL spread = !bracketed && generation <= 2;
    for (int anchor = 0; anchor < TEXT_AREA_CELLS; ++anchor) {
        const CString fields = BuildAncestorFieldsMarkup(options, generation > 1 ? 1 : 0, TRUE, anchor, "");
        if (fields.IsEmpty())
            continue;
        const int slot = spread ? anchor : 0;
        if (area.m_astrTexts[slot].IsEmpty()) {
            area.m_astrTexts[slot] = fields;
            area.m_astrStyleNames[slot] = detailsStyle;
        } else if (generation > 1) {
            area.m_astrTexts[slot] += "[:e:, {f" + detailsStyle + "}:[m" + fields + "]]";
        } else {
            area.m_astrTexts[slot] += "[e,{f" + detailsStyle + "}\r\n,[m" + fields + "]]";
        }
    }
    return area;
}

CTextArea CRectAncBox::GetGenerationTextSource(int generation) const
{
    if (generation >= 0 && generation < RECT_ANC_MAX_GENERATIONS && (m_dwCustomTextMask & (1u << generation)) != 0)
        return m_aCustomTexts[generation];
    return BuildDefaultGenerationText(generation);
}

void CRectAncBox::PrepareForRecord(CReg* context, DWORD record)
{
    m_cellTexts.clear();
    m_cellRecords.clear();
    m_commonNumbers.clear();
    m_occurrences.clear();
    m_repeatNumbers.clear();
    const int generations = GetChartGenerations();
    if (generations == 0)
        return;
    const int cells = FirstCellOfGeneration(generations);
    m_cellTexts.resize(static_cast<size_t>(cells));
    // Each cell names its ancestor's fields by a path ("FatherMotherName"), which is no
    // field's key: looked up once, not for every cell.
    CFieldNameLookupScope names;
    CFieldLinkReadScope links;
    for (int generation = 0; generation < generations; ++generation) {
        const CTextArea source = GetGenerationTextSource(generation);
        const int count = 1 << (generation + 1);
        for (int position = 0; position < count; ++position) {
            const BOOL fatherHalf = position < count / 2;
            CString prefix = fatherHalf ? m_strFatherRoot : m_strMotherRoot;
            for (int bit = generation; bit >= 0; --bit)
                prefix += (position & (1 << bit)) != 0 ? "Mother" : "Father";
            m_cellTexts[static_cast<size_t>(FirstCellOfGeneration(generation) + position)].Prepare(
                source, context, record, prefix, fatherHalf ? m_strFatherAltPrefix : m_strMotherAltPrefix);
        }
    }
    FindAncestors(context, record);
    NumberHighlights(context);
}

void CRectAncBox::FindAncestors(CReg* context, DWORD record)
{
    const int generations = GetChartGenerations();
    m_cellRecords.assign(static_cast<size_t>(FirstCellOfGeneration(generations)), BOX_NO_RECORD);
    if (context == nullptr || context->GetRegisterPosition() != ANIMALS_REGISTER)
        return;
    m_cellRecords[0] = ParentOf(context, HalfStart(context, record, m_strFatherRoot), TRUE);
    m_cellRecords[1] = ParentOf(context, HalfStart(context, record, m_strMotherRoot), FALSE);
    for (int generation = 1; generation < generations; ++generation) {
        const int first = FirstCellOfGeneration(generation);
        const int children = FirstCellOfGeneration(generation - 1);
        for (int position = 0; position < (1 << (generation + 1)); ++position) {
            const DWORD child = m_cellRecords[static_cast<size_t>(children + position / 2)];
            m_cellRecords[static_cast<size_t>(first + position)] = ParentOf(context, child, position % 2 == 0);
        }
    }
}

void CRectAncBox::NumberHighlights(CReg* context)
{
    const int generations = GetChartGenerations();
    if (m_cellRecords.size() < 2 || (m_cellRecords[0] == BOX_NO_RECORD && m_cellRecords[1] == BOX_NO_RECORD))
        return;
    CAncestorEntryData analysis;
    analysis.SetRegister(context);
    analysis.SetAnimal(BOX_NO_RECORD, m_cellRecords[0], m_cellRecords[1]);
    for (const DWORD start : {m_cellRecords[0], m_cellRecords[1]})
        if (start != BOX_NO_RECORD)
            analysis.LoadKnownParents(start, generations - 1);
    std::map<DWORD, int> common;
    analysis.GetCommonAncestorOccurrences(generations, common);
    int number = 0;
    for (const auto& entry : common)
        m_commonNumbers[entry.first] = number++;
    analysis.GetAncestorOccurrences(generations, m_occurrences);
    number = 0;
    for (const auto& entry : m_occurrences)
        if (entry.second > 1)
            m_repeatNumbers[entry.first] = number++;
}

CSize CRectAncBox::MeasureContent(CReg* context, const CBoxLayoutValues*, CDC* dc, int width, int maxHeight, int, int)
{
    const int generations = m_settings.m_nGenerations;
    const CNamedStringMap& styles = TextStylesOf(context);
    CTextStyle titleStyle;
    titleStyle.LoadFromStringWithNames(RectAncTitleStyleName(generations), styles);

    m_nMeasuredWidth = width;
    m_nMeasuredHeight = maxHeight;
    const int unitsX = m_nUnitsPerInchX > 0 ? m_nUnitsPerInchX : (dc != nullptr ? GetDCPixelsPerInchX(dc) : 96);
    const int unitsY = m_nUnitsPerInchY > 0 ? m_nUnitsPerInchY : (dc != nullptr ? GetDCPixelsPerInchY(dc) : 96);
    const double thickness = m_settings.m_lineThickness.ToDouble();
    const double spacing = m_settings.m_spacing.ToDouble();
    m_nLineWidthX = LineWidthInUnits(thickness, unitsX);
    m_nLineWidthY = LineWidthInUnits(thickness, unitsY);
    m_nSpacingX = Near(spacing * unitsX);
    m_nSpacingY = Near(spacing * unitsY);
    m_nTitleHeight = PointsToDeviceUnits(titleStyle.m_nSize + 1, dc) + 2 * m_nSpacingY;

    m_measureLayout.Reset();
    m_drawLayout.Reset();
    const COLORREF lineColour =
        m_settings.m_crLine != DEFAULT_COLOUR ? m_settings.m_crLine : (dc != nullptr ? dc->GetTextColor() : 0);
    m_measureLayout.Compute(FALSE, m_settings, m_data.m_crBackColour, width, maxHeight, width, maxHeight, m_nLineWidthX,
                            m_nLineWidthY, m_nTitleHeight, lineColour, m_strFatherRoot, m_strMotherRoot);
    const CSize answer(width, std::max(maxHeight, 0));
    if (!m_measureLayout.m_bValid)
        return answer;

    const int chartGenerations = GetChartGenerations();
    if (m_cellTexts.size() == static_cast<size_t>(m_measureLayout.GetCellCount())) {
        for (int generation = 0; generation < chartGenerations; ++generation) {
            const CTextArea source = GetGenerationTextSource(generation);
            const int flags = generation < m_settings.m_nSidewaysColumns ? 2 : 0;
            const int first = FirstCellOfGeneration(generation);
            for (int cell = first; cell < FirstCellOfGeneration(generation + 1); ++cell) {
                const CRect& rect = m_measureLayout.m_cellRects[static_cast<size_t>(cell)];
                const int cellWidth = rect.Width() - 2 * m_nSpacingX, cellHeight = rect.Height() - 2 * m_nSpacingY;
                if (cellWidth >= 1 && cellHeight >= 1)
                    m_cellTexts[static_cast<size_t>(cell)].Measure(styles, source, dc, cellWidth, cellHeight, -1, 0,
                                                                   flags, FALSE);
            }
        }
    }
    if (m_settings.m_bShowTitles != 0) {
        const CString titleStyleName = RectAncTitleStyleName(generations);
        for (int generation = 0; generation < chartGenerations; ++generation) {
            CTextArea title;
            title.Reset();
            title.SetCell(0, titleStyleName, GetRelativeWordAlt(generation, TRUE));
            for (CString& cellText : title.m_astrTexts) {
                if (cellText.IsEmpty())
                    continue;
                if (m_settings.m_nGridStyle == RECT_ANC_BRACKETED)
                    cellText = "{u+}" + cellText;
                if (m_settings.m_crTitleText != DEFAULT_COLOUR)
                    cellText = "{r" + FormatColourText(m_settings.m_crTitleText) + "}" + cellText;
            }
            CBoxTextSlots& slots = m_aTitleTexts[generation];
            slots.Prepare(title, nullptr, BOX_NO_RECORD, "", nullptr);
            const CRect& rect = m_measureLayout.m_titleRects[static_cast<size_t>(generation)];
            const int titleWidth = rect.Width() - 2 * m_nSpacingX, titleHeight = rect.Height() - 2 * m_nSpacingY;
            if (titleWidth >= 1 && titleHeight >= 1)
                slots.Measure(styles, title, dc, titleWidth, titleHeight, -1, 0, 0, FALSE);
        }
    }
    return answer;
}

void CRectAncBox::GetInfoAtPoint(int x, int y, DWORD, CString& text, CString&, int& code)
{
    if (!m_drawLayout.m_bValid)
        return;
    const CPoint point(x - (m_drawLayout.m_nInputWidth - m_drawLayout.m_nResultWidth) / 2,
                       y - (m_drawLayout.m_nInputHeight - m_drawLayout.m_nResultHeight) / 2);
    for (int cell = 0; cell < m_drawLayout.GetCellCount(); ++cell) {
        if (m_drawLayout.m_cellRects[static_cast<size_t>(cell)].PtInRect(point)) {
            text = m_drawLayout.GetCellPath(cell);
            code = RECT_ANC_CELL_INFO;
            return;
        }
    }
}

void CRectAncBox::GetHighlightChoices(CStringArray& names, CDWordArray& values)
{
    names.RemoveAll();
    values.RemoveAll();
    const char* const choices[] = {"None", "Repeat", "Common"};
    for (int value = 0; value < 3; ++value) {
        names.Add(choices[value]);
        values.Add(static_cast<DWORD>(value));
    }
}

BOOL CRectAncBox::DescribeOutputOption(CBoxPropertyChoices& choices, DWORD, DWORD)
{
    choices.m_strName = "AncHighlight";
    GetHighlightChoices(choices.m_choiceTexts, choices.m_choiceValues);
    choices.m_nCurrent = RECT_ANC_HIGHLIGHT_NONE;
    m_nHighlightMode = RECT_ANC_HIGHLIGHT_NONE;
    return TRUE;
}

void CRectAncBox::SetOutputOption(CReg*, const char* name, int value)
{
    if (name == nullptr || std::strcmp(name, "AncHighlight") != 0)
        return;
    m_nHighlightMode =
        value >= RECT_ANC_HIGHLIGHT_NONE && value <= RECT_ANC_HIGHLIGHT_COMMON ? value : RECT_ANC_HIGHLIGHT_NONE;
}
