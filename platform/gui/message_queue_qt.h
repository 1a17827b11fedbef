// Private: pumping of the posted-message queue and of Qt's events.
#pragma once

#include "platform/gui/window_api.h"

// Removes the first posted message (a quit message only when bTakeQuit).
bool AfxTakePostedMessage(MSG* pMsg, bool bTakeQuit);
// Pre-translates and dispatches one message.
void AfxDeliverMessage(MSG* pMsg);
// One step of a message loop: a posted message, or Qt's pending events
// (waiting for one when bWait). 1 = something was done, 0 = nothing was
// waiting, -1 = a quit message was seen (it stays pending).
int AfxPumpOnce(bool bWait);
bool AfxQuitPending();
int AfxQuitCode();
void AfxClearQuit();
// The application's pre-translation of a message (accelerators, dialog keys).
BOOL AfxPreTranslateMessage(MSG* pMsg);
