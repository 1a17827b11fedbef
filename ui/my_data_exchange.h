// Data exchange of the toolkit's own controls: attaching list boxes, combo
// boxes, trees and colour buttons to dialog items, and exchanging selected
// texts, indexes, values, colours and radio positions.
#pragma once

#include "platform/core/core.h"

class CDataExchange;
class CWnd;
class CMyListBox;
class CMyComboBox;
class CMyTreeCtrl;
class CColourButton;
class CFontSelComboBox;

void DDX_MyControl(CDataExchange* pDX, int id, CWnd& control);
void DDX_MyListBox(CDataExchange* pDX, int id, CMyListBox& box);
void DDX_MyComboBox(CDataExchange* pDX, int id, CMyComboBox& box);
// Attaches the combo and exchanges the selected face name (filled with the
// fonts, fixed-pitch only when asked, on the first load).
void DDX_FontSelCombo(CDataExchange* pDX, int id, CFontSelComboBox& box, CString& faceName, BOOL fixedPitchOnly);
// fallback: the item selected when the text is absent (0), or -1 to leave
// the selection.
void DDX_ListSelText(CDataExchange* pDX, int id, CString& text, int fallback);
void DDX_ComboSelText(CDataExchange* pDX, int id, CString& text, int fallback);
void DDX_TreeSelText(CDataExchange* pDX, int id, CMyTreeCtrl& tree, CString& text, const char* label, BOOL required);
void DDX_ComboIndexInRange(CDataExchange* pDX, int minimum, int maximum, int id, int& value, const CStringArray& texts,
                           const CUIntArray* images);
void DDX_ComboChoice(CDataExchange* pDX, int minimum, int maximum, int id, int& value, const char* texts,
                     const char* images = nullptr);
void DDX_ComboValue(CDataExchange* pDX, int id, int& value, const CDWordArray& values, const CStringArray& texts,
                    const CUIntArray* images);
void DDX_ColourButton(CDataExchange* pDX, int editId, CColourButton& button, const char* helpText,
                      const char* defaultText);
void DDX_ColourValue(CDataExchange* pDX, int editId, COLORREF& colour);
void DDX_RadioRange(CDataExchange* pDX, int minimum, int maximum, int id, int& value);
void DDX_TreeCtrlWithImageList(CDataExchange* pDX, int id, CMyTreeCtrl& tree);
LRESULT SetBuddySpinRange(CWnd* dialog, int id, int minimum, int maximum);
int GetCheckedRadioIndex(CWnd* firstRadio);
