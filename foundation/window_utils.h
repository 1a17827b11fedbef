// Small window, dialog and menu helpers shared by dialogs, views and list
// windows: metrics without scroll bars, enabling groups of controls, data
// exchange of flag bits, negated and trimmed values, menu searches, two
// drawing shortcuts, the modifier keys and an estimate of the machine's power.
#pragma once

#include "platform/core/afx.h"

class CWnd;
class CMenu;
class CDC;
class CBrush;
class CDataExchange;

// Width of a vertical and height of a horizontal scroll bar of the window
// (0 in a direction where it uses a scroll-bar control instead).
CSize GetScrollBarAllowance(CWnd* window);
// The client size with the window's own scroll bars counted in.
CSize GetClientSizeWithScrollBars(CWnd* window);
// What the frame adds to the client area, the window's scroll bars not counted.
CSize GetNonClientExtent(CWnd* window);
// Centres the window on `other`, or on its parent when `other` is NULL.
void CenterOnParent(CWnd* window, CWnd* other = nullptr);

// Enables or disables the controls of a zero-terminated id list.
void EnableDlgItems(CWnd* dialog, BOOL enable, int firstId, ...);
// Enables or disables the radio buttons of the group that starts at
// `firstId`; returns the control where the group ended.
CWnd* EnableRadioGroup(CWnd* dialog, int firstId, BOOL enable);
CString GetWindowTextTrimLeft(CWnd* window);
// MK_SHIFT and MK_CONTROL for the modifier keys held down now.
UINT GetModifierKeyFlags();

void DDX_CheckBit(CDataExchange* pDX, int id, DWORD& flags, DWORD bit);
void DDX_CheckBitWord(CDataExchange* pDX, int id, WORD& flags, WORD bit);
void DDX_CheckNegated(CDataExchange* pDX, int id, BOOL& value);
void DDX_RadioBool(CDataExchange* pDX, int id, BOOL& value);
void DDX_TrimmedText(CDataExchange* pDX, int id, CString& text, int minimum, int maximum);
void DDX_RightTrimmedText(CDataExchange* pDX, int id, CString& text, int minimum, int maximum);
void DDV_MinTextLength(CDataExchange* pDX, const CString& text, int minimum);

// FindMenuItemByText / FindSubMenuByPath flag: whole text, not containment.
#define MENUFIND_EXACT 0x01

int FindMenuItemByText(CMenu* menu, const char* text, UINT flags);
// Reads the text of an owner-drawn item from its item data; FALSE when the
// data is not an item the reader knows. Set by the code of the owner-drawn
// menus, which keep the texts there rather than in the menu.
typedef BOOL (*OwnerDrawnMenuTextFunc)(ULONG_PTR itemData, CString* text);
extern OwnerDrawnMenuTextFunc g_pfnOwnerDrawnMenuText;
CMenu* FindSubMenuByPath(CMenu* menu, const char* path, UINT flags, int* position);

void FillRectPart(CDC* dc, const RECT& a, const RECT& b, CBrush* brush);
void DrawTextInRect(CDC* dc, const RECT& rect, const char* text, int length, UINT format);
