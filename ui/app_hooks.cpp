/*
 * Defines the toolkit's hook pointers, which are null until set.
 */
#include "ui/app_hooks.h"

MainFrameEndSessionAnswerFunc g_pfnMainFrameEndSessionAnswer = nullptr;
MapHelpContextFunc g_pfnMapHelpContext = nullptr;
ShowHelpPopupFunc g_pfnShowHelpPopup = nullptr;
