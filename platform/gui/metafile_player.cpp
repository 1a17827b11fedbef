// Playing Windows metafiles onto a device context.
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/gdi_api.h"

BOOL PlayMetaFile(HDC, HMETAFILE) { return FALSE; }
BOOL PlayEnhMetaFile(HDC, HENHMETAFILE, const RECT*) { return FALSE; }
