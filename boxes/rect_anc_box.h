// CRectAncBox (kind letter r): the pedigree chart of a form: one cell per
// ancestor of the record shown over 3 to 8 generations, each cell's text
// made from its generation's style options (or the box's own custom text),
// laid out as boxes, a table, a variable table or brackets (CRectAncLayout),
// with optional generation titles and the highlighting of repeated or
// common ancestors, an output option ("AncHighlight") never stored.
//
// The chart can start from the animal's sire or dam instead: a half whose
// root is "Father" or "Mother" begins there, and its cells' field names are
// prefixed with the root.
//
// Text form "c": "c", the box data, the settings, the father half's root and
// alternate prefix, the mother half's root and alternate prefix, the
// custom-text mask, then the custom text of each generation whose mask bit
// is set. "b" is read too (its lines lived in the box frame), and "a" (no
// prefixes, the mask as item 3).
#pragma once

#include "boxes/box.h"
#include "boxes/box_text_slots.h"
#include "boxes/rect_anc_layout.h"
#include "boxes/text_area.h"

#include <map>
#include <vector>

// The form window's code for an ancestor cell under the mouse.
const int RECT_ANC_CELL_INFO = 1209;

// Highlight modes of the output option "AncHighlight".
enum : int {
    RECT_ANC_HIGHLIGHT_NONE = 0,
    RECT_ANC_HIGHLIGHT_REPEAT = 1,
    RECT_ANC_HIGHLIGHT_COMMON = 2,
};

class CRectAncBox : public CBox {
    DECLARE_DYNAMIC(CRectAncBox)
public:
    CRectAncBox();
    CRectAncBox(const CRectAncBox& other) = default;
    ~CRectAncBox() override = default;

    CCloneableObject* Clone() const override;
    // Box data, settings, mask, the custom texts that count and the prefixes.
    BOOL IsEqual(const CCloneableObject* other) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* text) override;
    // Lays the chart out for the size the form gives it and answers that size.
    CSize MeasureContent(CReg* context, const CBoxLayoutValues* form, CDC* dc, int width, int maxHeight,
                         int heightLeftOnPage, int pageHeight) override;
    void Draw(CReg* context, CDC* dc, int offsetX, int offsetY, const RECT& contentRect, const RECT& clip,
              UINT drawFlags, DWORD recordValue, const RECT& boxRect) override;
    // Every cell's text and ancestor, and the highlight numbers.
    void PrepareForRecord(CReg* context, DWORD record) override;
    void DiscardLayout() override;
    char GetKindLetter() const override { return 'r'; }
    // The relationship path of the cell under the point (relative to the
    // content rectangle) and RECT_ANC_CELL_INFO.
    void GetInfoAtPoint(int x, int y, DWORD value, CString& text, CString& detail, int& code) override;
    BOOL DescribeOutputOption(CBoxPropertyChoices& choices, DWORD spare, DWORD spareToo) override;
    void SetOutputOption(CReg* context, const char* name, int value) override;
    // The "Ancestors" page (rect_anc_box_page.cpp).
    void AddPropertyPages(CBoxSheet* sheet) override;
    BOOL ReadPropertyPages(CBoxSheet* sheet) override;

    // The custom text of a generation when its mask bit is set, else the
    // text made from its style options.
    CTextArea GetGenerationTextSource(int generation) const;
    // The default text of a generation, from its style options.
    CTextArea BuildDefaultGenerationText(int generation) const;
    // The generations with cells: the count when a chart draws it, else 0.
    int GetChartGenerations() const;

    // The choices of "AncHighlight" as the form offers them.
    static void GetHighlightChoices(CStringArray& names, CDWordArray& values);
    // The fill and stripe colours of a highlight number (stripe
    // RECT_ANC_NO_FILL for none); FALSE for a number outside 0 to 255.
    static BOOL GetHighlightColours(int number, COLORREF& fill, COLORREF& stripe);

    CRectAncBoxData m_settings;
    DWORD m_dwCustomTextMask = 0;
    CTextArea m_aCustomTexts[RECT_ANC_MAX_GENERATIONS];
    CString m_strFatherRoot, m_strFatherAltPrefix;
    CString m_strMotherRoot, m_strMotherAltPrefix;

    // ---- the current output
    CRectAncLayout m_measureLayout;
    CRectAncLayout m_drawLayout;
    int m_nTitleHeight = 0;
    int m_nMeasuredWidth = 0, m_nMeasuredHeight = 0;
    std::vector<CBoxTextSlots> m_cellTexts; // empty: none
    std::vector<DWORD> m_cellRecords;       // empty: none
    int m_nHighlightMode = RECT_ANC_HIGHLIGHT_NONE;
    std::map<DWORD, int> m_commonNumbers;
    std::map<DWORD, int> m_occurrences;
    std::map<DWORD, int> m_repeatNumbers;
    CBoxTextSlots m_aTitleTexts[RECT_ANC_MAX_GENERATIONS];
    int m_nLineWidthX = 0, m_nLineWidthY = 0;
    int m_nSpacingX = 0, m_nSpacingY = 0;

private:
    void ResetOwnPart();
    void FindAncestors(CReg* context, DWORD record);
    void NumberHighlights(CReg* context);
    void DrawHighlight(CDC* dc, const CRect& rect, int number) const;
};

// The text-style names of a chart's generation: "4G - Parents Label",
// "5G - GG-P Details", and the titles' "5G - Gen. Titles".
CString RectAncStyleName(int generations, int generation, const char* part);
CString RectAncTitleStyleName(int generations);
