// CDCWithPPIOverride: a device context that answers a resolution of its own
// choosing in pixels per inch instead of its device's. Picture files are
// drawn into a memory bitmap through one set to the resolution chosen for
// the file, so that text and pictures come out sized as on paper of that
// resolution. Code that turns points into device units asks
// GetDCPixelsPerInchX / GetDCPixelsPerInchY rather than GetDeviceCaps.
#pragma once

#include "platform/gui/dc.h"

class CDCWithPPIOverride : public CDC {
    DECLARE_DYNAMIC(CDCWithPPIOverride)
public:
    int m_nPixelsPerInchX = 75;
    int m_nPixelsPerInchY = 75;
};

// A CDCWithPPIOverride's own values, else the device's LOGPIXELSX and
// LOGPIXELSY.
int GetDCPixelsPerInchX(CDC* dc);
int GetDCPixelsPerInchY(CDC* dc);
