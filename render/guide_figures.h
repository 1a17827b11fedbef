// The pictures the guides' text places by name ("%figure pedigree"), drawn by the
// guide writer on its page in the guides' colours: the pedigree of a new animal, and
// the rows of a spreadsheet beside the same rows saved as CSV.
#pragma once

#include "platform/core/core.h"

class CDC;

// The guides' colours: headings and lines, the fill of a box, a faint fill and faint text.
constexpr COLORREF GUIDE_INK = RGB(31, 78, 121);
constexpr COLORREF GUIDE_BOX_FILL = RGB(222, 235, 247);
constexpr COLORREF GUIDE_FAINT_FILL = RGB(242, 242, 242);
constexpr COLORREF GUIDE_FAINT = RGB(128, 128, 128);

// Where a figure goes: its top left corner in device pixels.
struct GUIDE_FIGURE_PLACE {
    CDC* pDC = nullptr;
    int nLeft = 0;
    int nTop = 0;
    int nDpi = 600;
    // American wording: the dates read month first.
    BOOL bAmerican = FALSE;
};

// The lines of the CSV file that the "spreadsheet" figure shows, saved from the herd's
// spreadsheet: the column names, then an animal a line, with the terms of the wording
// in use and the dates in its order. The guides' builder imports this file where the
// guide does.
void GetGuideSpreadsheetLines(BOOL american, CStringArray& lines);

// The height in device pixels at `dpi` of the figure of that name; 0 when there is none.
int GetGuideFigureHeight(const char* name, int dpi);
// Draws the figure of that name; FALSE when there is none.
BOOL DrawGuideFigure(const char* name, const GUIDE_FIGURE_PLACE& place);
