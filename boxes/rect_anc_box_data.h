// The settings of a pedigree chart, in three layers that each keep their own
// defaults, text form, equality and copy:
//   CGenSizesAndStylesData  generation count, column widths (percent) and the
//                           style options of each generation's cells;
//   CAncFormCmnData         cell and title colours, generation titles;
//   CRectAncBoxData         grid style, sideways columns and the lines.
// All 32 slots of the per-generation arrays are kept, copied and compared;
// a chart draws only the generations below the count, and only counts of
// RECT_ANC_MIN_GENERATIONS to RECT_ANC_MAX_GENERATIONS are drawn at all.
//
// Text forms (compact string arrays, newest tag written, older ones read):
//   sizes and styles "d": "d", n, n x (width "25%", options), spare width
//     ("a", "b": the options' older one-item forms; "c": four mask items);
//   colours "b": "b", sizes text, titles shown, title background, gender
//     coded, male, female and uniform backgrounds, title text colour ("a"
//     lacks the last);
//   chart "c": "c", colours text, grid letter (b, f, v, k), sideways columns,
//     line thickness, spacing, line colour ("b" lacks the last three, "a"
//     the last four).
#pragma once

#include "boxes/style_options.h"
#include "foundation/decimal.h"

// Slots of the per-generation arrays of the settings.
const int RECT_ANC_SLOTS = 32;
// The generation counts a chart lays out and draws.
const int RECT_ANC_MIN_GENERATIONS = 3;
const int RECT_ANC_MAX_GENERATIONS = 8;

// Grid styles.
enum ERectAncGrid : int {
    RECT_ANC_BOXES = 0,
    RECT_ANC_TABLE = 1,
    RECT_ANC_VARIABLE_TABLE = 2,
    RECT_ANC_BRACKETED = 3,
};

// Whether a count is one a chart draws (3 to 8).
BOOL IsChartGenerationCount(int generations);

class CGenSizesAndStylesData {
public:
    CGenSizesAndStylesData();
    CGenSizesAndStylesData(const CGenSizesAndStylesData& other) = default;
    CGenSizesAndStylesData& operator=(const CGenSizesAndStylesData& other) = default;
    virtual ~CGenSizesAndStylesData() = default;

    // Count 4, the colour preset's styles for the generations below it, all
    // widths and the spare width 0.
    void SetDefaults();
    // Each generation below the count takes the preset's default options.
    void ApplyDefaultStyles(int preset);
    CString SaveToString() const;
    BOOL LoadFromString(const char* text);
    BOOL IsEqual(const CGenSizesAndStylesData& other) const;
    void Copy(const CGenSizesAndStylesData& other) { *this = other; }

    int m_nGenerations;
    CStyleOptions m_aStyles[RECT_ANC_SLOTS];
    CDecimal m_spareWidth;
    CDecimal m_aWidths[RECT_ANC_SLOTS];
};

class CAncFormCmnData : public CGenSizesAndStylesData {
public:
    CAncFormCmnData();
    CAncFormCmnData(const CAncFormCmnData& other) = default;
    CAncFormCmnData& operator=(const CAncFormCmnData& other) = default;
    ~CAncFormCmnData() override = default;

    // This layer's seven fields only.
    void SetDefaults();
    CString SaveToString() const;
    BOOL LoadFromString(const char* text);
    // Flags compared as truth values, colours exactly.
    BOOL IsEqual(const CAncFormCmnData& other) const;
    void Copy(const CAncFormCmnData& other) { *this = other; }

    int m_bGenderCoded;
    COLORREF m_crMale;
    COLORREF m_crFemale;
    COLORREF m_crUniform;
    int m_bShowTitles;
    COLORREF m_crTitleBack;
    COLORREF m_crTitleText;
};

class CRectAncBoxData : public CAncFormCmnData {
public:
    CRectAncBoxData();
    CRectAncBoxData(const CRectAncBoxData& other) = default;
    CRectAncBoxData& operator=(const CRectAncBoxData& other) = default;
    ~CRectAncBoxData() override = default;

    // Count 4, Table, no sideways columns, the default lines and widths.
    void SetDefaults();
    // Every layer's defaults.
    void SetAllDefaults();
    // The default width of each generation below the count (counts 3 to 8).
    void SetDefaultWidths();
    CString SaveToString() const;
    BOOL LoadFromString(const char* text);
    BOOL IsEqual(const CRectAncBoxData& other) const;
    void Copy(const CRectAncBoxData& other) { *this = other; }

    int m_nGridStyle;
    int m_nSidewaysColumns;
    CDecimal m_lineThickness; // inches
    COLORREF m_crLine;
    CDecimal m_spacing; // inches
};

// The default width (percent) of a generation in a chart of a count; 0
// outside the table.
int DefaultGenerationWidth(int generations, int generation);
