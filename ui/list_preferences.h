// The list windows' preferences and their shared fonts. The variables are
// kept by the program's preferences settings function; the list windows only
// read them.
#pragma once

#include "platform/core/afx.h"
#include "platform/gui/gdi_types.h"

class CFont;

// A COLORREF preference that holds this value is not set.
#define LIST_COLOUR_NOT_SET 0xFF000000u

// "EntColour", "EntBg", "EntBgAlternate", "EntBgSelected"
extern COLORREF g_crEntColour;
extern COLORREF g_crEntBg;
extern COLORREF g_crEntBgAlternate;
extern COLORREF g_crEntBgSelected;
// "AlternatingIndexBackgroundColours", "MultilineColumnHeadings"
extern BOOL g_bAlternatingIndexBackgroundColours;
extern BOOL g_bMultilineColumnHeadings;
// "ListFontMode" (0 automatic, 1 large screen, 2 normal, 3 small, 4 custom)
// and "ListFontPtSize" (the custom size in points).
extern int g_nListFontMode;
extern int g_nListFontPtSize;
// The base list font; its height is replaced by the one the mode gives.
extern LOGFONT g_lfListBase;

// The list font height (lfHeight) for a mode, from the desktop's vertical
// resolution in pixels, its height in millimetres and its pixels per inch.
int ListFontHeight(int mode, int ptSize, int vertRes, int vertSizeMm, int logPixelsY);

// The shared normal and bold list fonts, made on first use, with their
// text metrics.
CFont* GetListFont(BOOL bold);
const TEXTMETRIC& GetListFontMetrics(BOOL bold);
// Drops the fonts so that the next use makes them again (after the
// preferences changed).
void ResetListFonts();
