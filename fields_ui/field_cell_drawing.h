// How field values draw themselves in the cells of record lists.
#pragma once

#include "platform/core/core.h"
#include "platform/gui/gdi_types.h"

class CDC;
class CFieldVal;
class CReg;

// Draws a value's text on one line in the cell, in the cell's own colours or, when
// crText is not CLR_INVALID, in that colour.
void DrawCellText(CDC* pDC, const RECT& rcCell, const CString& strText, COLORREF crText = CLR_INVALID);

// The families' drawing (the field editor table's entries). The text of the value
// under the register's sort key, as text, counts, times, dates and links draw.
void DrawFieldValTextInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext);
// A back link: its own text.
void DrawBackrefFieldValInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext);
// An amount in the colour its list pattern names.
void DrawCurrencyFieldValInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext);
// A flag's image when the field has images, else its text.
void DrawBOOLFieldValInCell(const CFieldVal& value, CDC* pDC, const RECT& rcCell, CReg* pContext);
