/*
 * Gives a chart's settings their defaults, text forms and equality, in three classes stacked by
 * inheritance. Each layer writes the text of the layer beneath as its item 1, so a load descends
 * from the chart through the colours to the sizes and styles. Each loader resets its own layer
 * first, then checks tag and item count and parses in the order the writer used. When a load
 * fails, the fields read up to then keep their new values. The methods share names and are not
 * virtual, so calls to a lower layer must name its class.
 */
#include "boxes/rect_anc_box_data.h"

#include "boxes/style_option_presets.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const int PERCENT_PLACES = 5;
// Measurements keep the places of the frames' (older charts kept their lines there).
const int MEASUREMENT_PLACES = 8;
// The loader indexes the per-generation arrays with the stored count, so the largest count
// accepted is their size. Counts outside 3 to 8 still load, though no chart draws them.
const int MAX_STORED_GENERATIONS = RECT_ANC_SLOTS;

// A COLORREF holds blue, green, red from the high byte down: 0xC09E7D is red 7D, green 9E, blue
// C0, a soft blue, and 0xCBC0FF is a pink.
const COLORREF DEFAULT_MALE_BACK = 0xC09E7D;
const COLORREF DEFAULT_FEMALE_BACK = 0xCBC0FF;

// The row is the count minus 3. Each row's widths add up to 100, so an edit to one width must be
// balanced in the same row; the unused tail is 0.
const int s_aaDefaultWidths[RECT_ANC_MAX_GENERATIONS - RECT_ANC_MIN_GENERATIONS + 1][RECT_ANC_MAX_GENERATIONS] = {
    {20, 30, 50},
    {21, 22, 25, 32},
    {15, 15, 20, 25, 25},
    {13, 15, 17, 17, 18, 20},
    {12, 13, 14, 15, 15, 15, 16},
    {10, 11, 12, 13, 13, 13, 14, 14},
};

// A letter's position is its ERectAncGrid value, for writing and for reading: 'f' at 1 is
// RECT_ANC_TABLE. Reordering either list would change the meaning of stored charts.
const char s_szGridLetters[] = "bfvk"; // by grid style

CDecimal Percent(int value)
{
    CDecimal decimal = CDecimal::FromInt(value);
    decimal.SetPlaces(PERCENT_PLACES);
    return decimal;
}

// The longest leading run of '-', '.' and digits as a decimal; an empty run
// is 0 (the '%' the writer adds is ignored).
BOOL ParseWidth(const char* text, CDecimal& value)
{
    // For "25%" the run is 2 characters long, so Parse sees "25". The run only selects characters;
    // whether something like "1-2" is a number is left to Parse.
    const size_t run = std::strspn(text, "-.0123456789");
    value = Percent(0);
    if (run == 0)
        return TRUE;
    if (!value.Parse(CString(text, static_cast<int>(run))))
        return FALSE;
    // Brings a parsed width to the same places as one made by Percent.
    value.SetPlaces(PERCENT_PLACES);
    return TRUE;
}

// A whole signed decimal number and nothing else.
BOOL ParseWholeNumber(const char* text, long long minimum, long long maximum, int& value)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    // strtoll leaves end at the first character it did not use, so "12x" is refused. A number too
    // long for it comes back as the largest or smallest long long and fails the range test, which
    // runs before the cast to int.
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == nullptr || *end != '\0' || number < minimum || number > maximum)
        return FALSE;
    value = static_cast<int>(number);
    return TRUE;
}

// Flags are plain ints, so 1 and 2 both mean set; comparing them directly would call them
// different.
BOOL Truth(int flag) { return flag != 0; }

} // namespace

BOOL IsChartGenerationCount(int generations)
{
    return generations >= RECT_ANC_MIN_GENERATIONS && generations <= RECT_ANC_MAX_GENERATIONS;
}

int DefaultGenerationWidth(int generations, int generation)
{
    // Both indexes are checked before the table is read. For example, count 5 and generation 2
    // read row 2, column 2, which is 20.
    if (!IsChartGenerationCount(generations) || generation < 0 || generation >= generations)
        return 0;
    return s_aaDefaultWidths[generations - RECT_ANC_MIN_GENERATIONS][generation];
}

// ---- CGenSizesAndStylesData

CGenSizesAndStylesData::CGenSizesAndStylesData() : m_nGenerations(4)
{
    for (CDecimal& width : m_aWidths)
        width = Percent(0);
    SetDefaults();
}

void CGenSizesAndStylesData::SetDefaults()
{
    // The count must be set before ApplyDefaultStyles, which loops up to it. Styles in slots 4 and
    // above stay as they were, while every width is cleared.
    m_nGenerations = 4;
    ApplyDefaultStyles(GetDefaultColourPreset());
    m_spareWidth = Percent(0);
    for (CDecimal& width : m_aWidths)
        width = Percent(0);
}

void CGenSizesAndStylesData::ApplyDefaultStyles(int preset)
{
    // The count is a public field, so the second bound keeps the loop inside the array when it
    // exceeds 32.
    for (int generation = 0; generation < m_nGenerations && generation < RECT_ANC_SLOTS; ++generation)
        MakeDefaultAncestorOptions(preset, generation, m_aStyles[generation]);
}

CString CGenSizesAndStylesData::SaveToString() const
{
    CStringArray items;
    items.Add("d");
    CString count;
    count.Format("%d", m_nGenerations);
    items.Add(count);
    for (int generation = 0; generation < m_nGenerations && generation < RECT_ANC_SLOTS; ++generation) {
        items.Add(FormatPercent(m_aWidths[generation]));
        items.Add(m_aStyles[generation].SaveToString());
    }
    items.Add(FormatPercent(m_spareWidth));
    return EncodeStringArray(items);
}

BOOL CGenSizesAndStylesData::LoadFromString(const char* text)
{
    SetDefaults();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() < 2)
        return FALSE;
    const CString tag = items[0];
    if (tag != "a" && tag != "b" && tag != "c" && tag != "d")
        return FALSE;
    int generations = 0;
    if (!ParseWholeNumber(items[1], 0, MAX_STORED_GENERATIONS, generations))
        return FALSE;
    const int perGeneration = tag == "c" ? 5 : 2;
    // Tag, count and spare width are the 3 fixed items: 4 generations need 2 * 4 + 3 = 11 items in
    // form "d" and 5 * 4 + 3 = 23 in form "c". This exact match is what lets the loop below index
    // the items without further tests.
    if (items.GetSize() != perGeneration * generations + 3)
        return FALSE;
    m_nGenerations = generations;
    int item = 2;
    for (int generation = 0; generation < generations; ++generation) {
        if (!ParseWidth(items[item++], m_aWidths[generation]))
            return FALSE;
        CStyleOptions& options = m_aStyles[generation];
        BOOL read = FALSE;
        if (tag == "a")
            read = options.LoadFromNumber(items[item]);
        else if (tag == "b")
            read = options.LoadFromMask(items[item]);
        else if (tag == "c")
            read = options.LoadFromMasks(items[item], items[item + 1], items[item + 2], items[item + 3]);
        else
            read = options.LoadFromString(items[item]);
        if (!read)
            return FALSE;
        // The width already moved the index by one, so this steps over the option items: one, or
        // four for "c". After the last generation the index rests on the spare width, item 10 of 0
        // to 10 for four generations in form "d".
        item += perGeneration - 1;
    }
    return ParseWidth(items[item], m_spareWidth);
}

BOOL CGenSizesAndStylesData::IsEqual(const CGenSizesAndStylesData& other) const
{
    if (m_nGenerations != other.m_nGenerations || m_spareWidth.Compare(other.m_spareWidth) != 0)
        return FALSE;
    for (int slot = 0; slot < RECT_ANC_SLOTS; ++slot)
        if (m_aStyles[slot] != other.m_aStyles[slot] || m_aWidths[slot].Compare(other.m_aWidths[slot]) != 0)
            return FALSE;
    return TRUE;
}

// ---- CAncFormCmnData

CAncFormCmnData::CAncFormCmnData() { SetDefaults(); }

void CAncFormCmnData::SetDefaults()
{
    m_bGenderCoded = 0;
    m_crMale = DEFAULT_MALE_BACK;
    m_crFemale = DEFAULT_FEMALE_BACK;
    m_crUniform = DEFAULT_COLOUR;
    m_bShowTitles = 1;
    m_crTitleBack = DEFAULT_COLOUR;
    m_crTitleText = DEFAULT_COLOUR;
}

CString CAncFormCmnData::SaveToString() const
{
    CStringArray items;
    items.Add("b");
    items.Add(CGenSizesAndStylesData::SaveToString());
    items.Add(TriStateToLetter(m_bShowTitles));
    items.Add(FormatColourText(m_crTitleBack));
    items.Add(TriStateToLetter(m_bGenderCoded));
    items.Add(FormatColourText(m_crMale));
    items.Add(FormatColourText(m_crFemale));
    items.Add(FormatColourText(m_crUniform));
    items.Add(FormatColourText(m_crTitleText));
    return EncodeStringArray(items);
}

BOOL CAncFormCmnData::LoadFromString(const char* text)
{
    // Resets this layer's fields only; the layer beneath resets itself once item 1 reaches its
    // loader.
    SetDefaults();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() < 1)
        return FALSE;
    const BOOL newest = items[0] == "b";
    if ((!newest && items[0] != "a") || items.GetSize() != (newest ? 9 : 8))
        return FALSE;
    // The chain stops at the first item that fails, and the fields after it keep their defaults.
    // Form "a" has no item 8, so its title text colour stays DEFAULT_COLOUR.
    return CGenSizesAndStylesData::LoadFromString(items[1]) && ParseTriState(items[2], &m_bShowTitles) &&
           ParseColourText(items[3], &m_crTitleBack) && ParseTriState(items[4], &m_bGenderCoded) &&
           ParseColourText(items[5], &m_crMale) && ParseColourText(items[6], &m_crFemale) &&
           ParseColourText(items[7], &m_crUniform) && (!newest || ParseColourText(items[8], &m_crTitleText));
}

BOOL CAncFormCmnData::IsEqual(const CAncFormCmnData& other) const
{
    return CGenSizesAndStylesData::IsEqual(other) && Truth(m_bGenderCoded) == Truth(other.m_bGenderCoded) &&
           Truth(m_bShowTitles) == Truth(other.m_bShowTitles) && m_crMale == other.m_crMale &&
           m_crFemale == other.m_crFemale && m_crUniform == other.m_crUniform && m_crTitleBack == other.m_crTitleBack &&
           m_crTitleText == other.m_crTitleText;
}

// ---- CRectAncBoxData

CRectAncBoxData::CRectAncBoxData() { SetDefaults(); }

void CRectAncBoxData::SetDefaults()
{
    // The count belongs to the lowest layer but is set here because SetDefaultWidths reads it;
    // with 4 the widths become 21, 22, 25 and 32.
    m_nGenerations = 4;
    m_nGridStyle = RECT_ANC_TABLE;
    m_nSidewaysColumns = 0;
    m_lineThickness = CDecimal::FromDouble(0.005, MEASUREMENT_PLACES);
    m_crLine = DEFAULT_COLOUR;
    m_spacing = CDecimal::FromDouble(0.0025, MEASUREMENT_PLACES);
    SetDefaultWidths();
}

void CRectAncBoxData::SetAllDefaults()
{
    // The order matters: the lowest layer's defaults set every width to 0, and only the last call
    // fills in the default widths.
    CGenSizesAndStylesData::SetDefaults();
    CAncFormCmnData::SetDefaults();
    SetDefaults();
}

void CRectAncBoxData::SetDefaultWidths()
{
    // For a count outside 3 to 8 the widths are left as they are, not cleared.
    for (int generation = 0; generation < m_nGenerations && generation < RECT_ANC_SLOTS; ++generation)
        if (IsChartGenerationCount(m_nGenerations))
            m_aWidths[generation] = Percent(DefaultGenerationWidth(m_nGenerations, generation));
}

CString CRectAncBoxData::SaveToString() const
{
    CStringArray items;
    items.Add("c");
    items.Add(CAncFormCmnData::SaveToString());
    // A grid value outside the enum is written as a table, since it would index past the letters.
    const int grid =
        m_nGridStyle >= RECT_ANC_BOXES && m_nGridStyle <= RECT_ANC_BRACKETED ? m_nGridStyle : RECT_ANC_TABLE;
    items.Add(CString(s_szGridLetters[grid]));
    CString sideways;
    sideways.Format("%d", m_nSidewaysColumns);
    items.Add(sideways);
    items.Add(m_lineThickness.FormatMeasurement());
    items.Add(m_spacing.FormatMeasurement());
    items.Add(FormatColourText(m_crLine));
    return EncodeStringArray(items);
}

BOOL CRectAncBoxData::LoadFromString(const char* text)
{
    SetDefaults();
    CStringArray items;
    if (text == nullptr || !DecodeStringArray(text, items) || items.GetSize() < 1)
        return FALSE;
    const CString tag = items[0];
    // The item count also serves as the version below: 4 or more brings the sideways columns, 7
    // the line settings. What an older form lacks keeps the value SetDefaults gave it.
    const int count = tag == "c" ? 7 : tag == "b" ? 4 : tag == "a" ? 3 : -1;
    if (count < 0 || items.GetSize() != count)
        return FALSE;
    if (!CAncFormCmnData::LoadFromString(items[1]))
        return FALSE;
    const CString letter = items[2];
    // The length test also keeps out an empty item: strchr would match its '\0' with the end of
    // the letters and give grid style 4.
    const char* found = letter.GetLength() == 1 ? std::strchr(s_szGridLetters, letter[0]) : nullptr;
    if (found == nullptr)
        return FALSE;
    m_nGridStyle = static_cast<int>(found - s_szGridLetters);
    if (count >= 4 && !ParseWholeNumber(items[3], INT_MIN, INT_MAX, m_nSidewaysColumns))
        return FALSE;
    if (count >= 7 && (!m_lineThickness.ParseMeasurement(items[4]) || !m_spacing.ParseMeasurement(items[5]) ||
                       !ParseColourText(items[6], &m_crLine)))
        return FALSE;
    return TRUE;
}

BOOL CRectAncBoxData::IsEqual(const CRectAncBoxData& other) const
{
    return CAncFormCmnData::IsEqual(other) && m_nGridStyle == other.m_nGridStyle &&
           m_nSidewaysColumns == other.m_nSidewaysColumns && m_crLine == other.m_crLine &&
           m_lineThickness.Compare(other.m_lineThickness) == 0 && m_spacing.Compare(other.m_spacing) == 0;
}
