#include "ui/app_hooks.h"

MainFrameEndSessionAnswerFunc g_pfnMainFrameEndSessionAnswer = NULL;
MapHelpContextFunc g_pfnMapHelpContext = NULL;
ShowHelpPopupFunc g_pfnShowHelpPopup = NULL;
