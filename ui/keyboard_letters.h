// The underlined letters of texts the program writes as a window or a menu opens: the
// fields' names and the terms as the user has them in a record's labels, the records and
// forms a menu lists. A text keeps the letter its template marks where its new words
// have that letter; one that has none, or one another control or item there already
// uses, is given a letter of its own, so that Alt and a letter reach each of them.
#pragma once

#include "platform/core/core.h"

class CMyMenu;
class CWnd;

// `text` to be shown as it is: each "&" doubled, so that none marks a letter.
CString EscapeLetterMarks(const CString& text);

// `text` as a label shows it: without the mark of its letter, "&&" shown as "&".
CString TextAsShown(const CString& text);

// The letter `text` marks with "&", in upper case; 0 when it marks none.
char MarkedLetter(const CString& text);

// `text` with `letter` marked where a word starts with it, else where it first stands
// in a word; `text` as it is when it has no such letter.
CString MarkLetter(const CString& text, char letter);

// Gives every label, text button and choice of the window that has no letter, or shares
// one with another control, a letter no other control of the window uses, as far as the
// letters of their texts go (a control left without shows none). The letters of
// `pOuter`'s own buttons and tabs (a sheet's OK, Cancel, Help and page tabs) are taken
// too: its tabs are given theirs first.
void GiveControlsLetters(CWnd* pWindow, CWnd* pOuter = nullptr);

// Gives the tabs of the window's row of tabs (a sheet's) letters of their own, apart from
// those of the window's buttons, as far as their captions' letters go.
void GiveTabsLetters(CWnd* pWindow);

// The same for the items of a menu and of its submenus, each menu on its own; the
// recent databases, numbered by the program, are left as they are.
void GiveMenuLetters(CMyMenu* pMenu);
