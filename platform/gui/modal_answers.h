// Scripted answers for modal windows, so that tests never block: a test
// queues answers ("end the next window whose text contains ... with IDYES"),
// and every modal dialog, property sheet, message box and popup menu takes
// the first queued answer that matches it once its loop runs.
#pragma once

#include "platform/core/core.h"

#include <functional>

class CWnd;

// What an action answers when the window is to stay open (the action has
// pressed a button itself or started a nested dialog that ended it).
#define AFX_MODAL_KEEP_OPEN (-0x7FFF)

// Ends the next matching modal window with nResult. An empty text matches
// every window. The text is looked for in the window's caption and in the
// texts of its child windows, as written or as shown (without the "&" that
// marks a letter).
void AfxPushModalAnswer(LPCTSTR lpszTextContains, int nResult);
// Runs an action with the window (inside its modal loop); the action's answer
// ends the window unless it is AFX_MODAL_KEEP_OPEN.
void AfxPushModalAnswer(LPCTSTR lpszTextContains, std::function<int(CWnd*)> action);
// The next popup menu answers this command id (0: the menu is dismissed).
void AfxPushMenuChoice(UINT nID);
void AfxClearModalAnswers();
int AfxGetModalAnswerCount();
// When set, a modal window that finds no scripted answer ends at once with
// this result instead of waiting for the user (headless runs); counted.
void AfxSetUnansweredModalResult(BOOL bEnable, int nResult = 2);
// Whether that is set, and the result it ends such a window with.
BOOL AfxGetUnansweredModalResult(int* pnResult);
int AfxGetUnansweredModalCount();
// Texts of the windows answered so far, in order (caption, then contents).
CStringArray& AfxGetAnsweredModalTexts();

// Used by the modal loops: offers the window the first matching answer.
void AfxOfferModalAnswer(CWnd* pWnd);
// Used by popup menus: the next scripted menu choice, if any, for a menu that
// was to open at the screen point given.
BOOL AfxTakeScriptedMenuChoice(HMENU hMenu, POINT where, int* pnID);
// The screen point where the last popup menu that took a scripted choice was
// to open.
POINT AfxGetLastScriptedMenuPoint();
