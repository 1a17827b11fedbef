// Dialog units for windows that are not dialogs, switching lists of dialog
// controls on or off, and text exchange with a length check.
#pragma once

#include "platform/core/afx.h"

class CWnd;
class CDataExchange;

// EnableDlgItemsList actions
#define DLGITEMS_ENABLE 0
#define DLGITEMS_DISABLE 1
#define DLGITEMS_HIDE 2
#define DLGITEMS_SHOW 3

// Exchanges the text, trims it as asked (in both directions) and, when
// saving, fails the exchange with a warning unless its length lies between
// the minimum and the maximum.
void DDX_TextWithLength(CDataExchange* pDX, int nIDC, CString& text, int minimum, int maximum, BOOL trimLeft,
                        BOOL trimRight);
// Applies the action to every control of a zero-terminated id list that exists; 0.
int EnableDlgItemsList(CWnd* dialog, const int* ids, int action);
// Horizontal base unit in the low word, vertical in the high word, from the
// window's font (the system's dialog base units without one).
DWORD GetDialogBaseUnitsForWindow(CWnd* window);
// The same units of a font (measured on the screen).
DWORD GetDialogBaseUnitsForFont(HFONT hFont);
CSize DialogUnitsToPixels(int x, int y, CWnd* window);
