// CBoxTextSlots: a text area's nine cells as prepared for the current
// record and laid out for the current output: the prepared texts and one
// typesetter per cell that has text. Measuring lays the cells out in three
// rows (north, middle, south), each row's middle cell first and its west and
// east cells in what the middle leaves; drawing places each laid-out cell at
// its anchor in the content rectangle.
#pragma once

#include "boxes/text_area.h"

#include <memory>

class CDC;
class CNamedStringMap;
class CReg;
class CTypesetter;
class CWnd;

// The record number that means "no record".
const DWORD BOX_NO_RECORD = 0x100000;

class CBoxTextSlots {
public:
    CBoxTextSlots();
    // The prepared texts and copies of the typesetters.
    CBoxTextSlots(const CBoxTextSlots& other);
    CBoxTextSlots& operator=(const CBoxTextSlots&) = delete;
    ~CBoxTextSlots();

    // Empties the prepared texts and drops the typesetters.
    void Clear();
    void DeleteTypesetters();

    // Each cell's text, with its field names replaced for the record when a
    // register is given and the record is "no record" or in use there.
    void Prepare(const CTextArea& area, CReg* reg, DWORD record, const char* prefix, const char* altPrefix);
    // Lays the prepared cells out (layout flags of the typesetter: 1 drops
    // blank lines, 2 turns the text sideways) and answers the content's size.
    // A maximum height of -1 is none; a height left on the page of -1 means
    // no pages. With `fill` every row is offered the whole maximum height and
    // the height answered is the maximum.
    CSize Measure(const CNamedStringMap& styles, const CTextArea& area, CDC* dc, int width, int maxHeight,
                  int heightLeftOnPage, int pageHeight, int layoutFlags, BOOL fill);
    // Draws the laid-out cells into the content rectangle, clipped; the
    // device and layout sizes of the box scale the cells.
    void Draw(CDC* dc, const RECT& content, const RECT& clip, int deviceWidth, int deviceHeight, int layoutWidth,
              int layoutHeight, UINT drawFlags) const;
    // The sum of the palette entries the cells' pictures changed, -1 for none.
    int RealizePalettes(CWnd* window, BOOL background);

    // The laid-out size of a cell (turned when sideways), (0, 0) for none.
    CSize GetCellSize(int cell) const;

    CString m_astrPrepared[TEXT_AREA_CELLS];

private:
    // A prepared text with its bracket expressions expanded, kept while the
    // prepared text stays the same: laying out again need not expand again.
    const CString& ExpandedText(int cell);

    CString m_astrExpandedFrom[TEXT_AREA_CELLS];
    CString m_astrExpanded[TEXT_AREA_CELLS];

public:
    std::unique_ptr<CTypesetter> m_apTypesetters[TEXT_AREA_CELLS];
};
