// Context help of dialogs: the mode in which the next click on a control asks the
// dialog for that control's help, and the two ways into it on a desktop that draws no
// "?" button (Shift+F1, and "What's This?" in the dialog's context menu).
#pragma once

#include "platform/core/win_types.h"

// Runs the mode for the window (the default handling of SC_CONTEXTHELP): the cursor
// asks "What's this?" until a click; a left click on the window or one of its controls
// sends that control WM_HELP (HELPINFO_WINDOW, the click's screen point), and a beep
// answers when nobody gives help. Esc, another button or leaving the program ends the
// mode without help.
void AfxRunContextHelpMode(HWND hWnd);
// Whether the mode is running.
bool AfxIsContextHelpMode();
// Shift+F1 pressed in a dialog (any of its controls): posts the dialog SC_CONTEXTHELP
// and answers true; false for any other key or window.
bool AfxContextHelpKey(HWND hWnd, UINT message, WPARAM key);
// The context menu of a dialog's background: offers "What's This?", which enters the
// mode. False (and nothing shown) when the window is no top-level dialog.
bool AfxOfferWhatsThisMenu(HWND hWnd, LPARAM screenPoint);
// The context menu of a dialog's control that shows none of its own (the text boxes
// keep their edit menu): offers "What's This?", which asks for that control's help at
// once, when a window of the dialog has help for the control (WM_QUERYCONTROLHELP);
// without help it shows nothing. False (and nothing shown) for any other window.
bool AfxOfferControlWhatsThisMenu(HWND hControl, LPARAM screenPoint);

// Our own message, asked of a dialog control's parents, nearest first, before its context
// menu offers "What's This?" (wParam: the control): a window that has help for the
// control answers nonzero. The default procedure answers 0.
#define WM_QUERYCONTROLHELP 0x0379
