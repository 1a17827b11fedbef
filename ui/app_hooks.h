// What the toolkit asks of the application and of modules built above it,
// as hooks those modules install at start-up. Unset hooks give the plain
// answers noted beside them.
#pragma once

#include "platform/core/afx.h"

class CWnd;

// The main frame's answer to the end of the session (unset: TRUE).
typedef BOOL (*MainFrameEndSessionAnswerFunc)();
extern MainFrameEndSessionAnswerFunc g_pfnMainFrameEndSessionAnswer;

// The alias of a help context id (unset: the id unchanged).
typedef DWORD (*MapHelpContextFunc)(DWORD context);
extern MapHelpContextFunc g_pfnMapHelpContext;

// Opens the help popup with a control's full help text at a screen point
// (unset: nothing is shown).
typedef void (*ShowHelpPopupFunc)(CWnd* parent, const char* text, POINT screenPoint);
extern ShowHelpPopupFunc g_pfnShowHelpPopup;
