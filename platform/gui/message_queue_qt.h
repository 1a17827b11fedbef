// Private: pumping of the posted-message queue and of Qt's events.
#pragma once

#include "platform/gui/window_api.h"

class QDialog;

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
// Runs a dialog of Qt's own modal, as the system's dialogs run: it does not open while a
// quit message is pending and ends (rejected) when one is posted, so that the program can
// end. Every exec of a Qt dialog goes through here.
int AfxExecQtDialog(QDialog& dialog);
// The application's pre-translation of a message (accelerators, dialog keys).
BOOL AfxPreTranslateMessage(MSG* pMsg);
