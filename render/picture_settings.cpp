/*
 * Holds the picture settings as globals with their starting values and reads the picture file key
 * from the profile.
 */
#include "render/picture_settings.h"

#include "platform/core/profile.h"

BOOL g_bUseAlternativePictureRendering = FALSE;
BOOL g_bEnableAlphaBlending = FALSE;
DWORD g_dwPictureFileKey = PICTURE_FILE_KEY_DEFAULT;
CString g_strDefaultLogoPath;
CString g_strDefaultLogoText;
BOOL g_bDefaultLogoIsPath = FALSE;
BOOL g_bDefaultLogoIsText = FALSE;

BOOL PictureFileKeySettings(CWnd* window, BOOL load)
{
    // A call with a window, or a save, changes nothing yet succeeds.
    if (window == nullptr && load)
        g_dwPictureFileKey =
            static_cast<DWORD>(AfxProfileGetInt("Settings", "PictureFileKey", PICTURE_FILE_KEY_DEFAULT));
    return TRUE;
}
