// The end of the desktop session: the session manager's request and SIGTERM
// both run the Windows protocol, WM_QUERYENDSESSION to every top-level
// window and then WM_ENDSESSION with the outcome.
#pragma once

#include "platform/core/core.h"

// Asks every top-level window; when all agree, tells them the session ends
// and posts the quit message. Answers whether the session ends.
BOOL AfxEndSession();
// Connects the session manager and SIGTERM to AfxEndSession (AfxWinMain
// does it before the message loop).
void AfxInstallSessionHandlers();
