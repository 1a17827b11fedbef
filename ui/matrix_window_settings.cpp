#include "ui/matrix_window_settings.h"

#include "ui/settings.h"

CNamedIntMap g_mapMatrixExtents;
CNamedStringMap g_mapMatrixStrings;

BOOL MatrixWindowsSettings(CWnd*, BOOL load)
{
    ExchangeObjectSetting(nullptr, load, "MatrixWindows", "Extents", &g_mapMatrixExtents, nullptr);
    ExchangeMapSetting(nullptr, load, "MatrixWindows", "Strings", &g_mapMatrixStrings, nullptr);
    return TRUE;
}
