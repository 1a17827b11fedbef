// How field values draw themselves in the cells of record lists.
#pragma once

#include "platform/core/core.h"
#include "platform/gui/gdi_types.h"

class CDC;

// Draws a value's text on one line in the cell, in the cell's own colours or, when
// crText is not CLR_INVALID, in that colour.
void DrawCellText(CDC* pDC, const RECT& rcCell, const CString& strText, COLORREF crText = CLR_INVALID);
