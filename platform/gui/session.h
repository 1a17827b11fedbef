// The end of the desktop session: the session manager's request and SIGTERM
// both run the Windows protocol, WM_QUERYENDSESSION to every top-level
// window and then WM_ENDSESSION with the outcome.
#pragma once

#include "platform/core/core.h"

// Asks every top-level window; when all agree, tells them the session ends
// and posts the quit message. Answers whether the session ends. A forced end
// (SIGTERM: the system ends the program whatever it answers) still asks, so
// that windows can say why they would refuse, but then tells every window that
// the session ends, so that unsaved work is kept before the program is killed.
BOOL AfxEndSession(BOOL bForced = FALSE);
// Connects the session manager and SIGTERM to AfxEndSession (AfxWinMain
// does it before the message loop). After SIGTERM the loops that run end on
// the quit message, modal ones and Qt's own dialogs included, and the program
// ends from its main loop; if it still runs some seconds later it ends there,
// and a second SIGTERM ends it at once.
void AfxInstallSessionHandlers();
