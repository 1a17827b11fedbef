// The settings the picture code reads: two preferences of the program
// (loaded and edited with the other preferences) and the key value of the
// program's own picture files.
#pragma once

#include "platform/core/core.h"

class CWnd;

// Preference "UseAlternativePictureRendering": bitmaps are copied with
// BitBlt or StretchBlt instead of DrawDib.
extern BOOL g_bUseAlternativePictureRendering;
// Preference "EnableAlphaBlending": transparent pictures are alpha-blended
// where the device can.
extern BOOL g_bEnableAlphaBlending;

// The default logo of the preferences, which logo boxes and the logo field codes
// of forms show: "DefaultLogoPath" (a picture file), "DefaultLogoText" (marked-up
// text), "DefaultLogoIsPath" and "DefaultLogoIsText" (which of the two is shown).
extern CString g_strDefaultLogoPath;
extern CString g_strDefaultLogoText;
extern BOOL g_bDefaultLogoIsPath;
extern BOOL g_bDefaultLogoIsText;

// The key value with which the program's own picture files (".qgf") are
// unscrambled. It is a setting, "PictureFileKey" under "Settings", so that
// another set of picture files can be used; the program's own files are
// made with the default.
#define PICTURE_FILE_KEY_DEFAULT 0x51A7D3C9u
extern DWORD g_dwPictureFileKey;

// The settings callback of the key: loading reads it from the registry (the
// default when it is missing); it is never written back, so the key does not
// end up among the user's settings.
BOOL PictureFileKeySettings(CWnd* window, BOOL load);
