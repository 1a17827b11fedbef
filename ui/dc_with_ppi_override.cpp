/*
 * Answers a device context's resolution, using run-time class information to tell an overriding
 * context, whose stored values win, from an ordinary one.
 */
#include "ui/dc_with_ppi_override.h"

IMPLEMENT_DYNAMIC(CDCWithPPIOverride, CDC)

int GetDCPixelsPerInchX(CDC* dc)
{
    if (dc->IsKindOf(RUNTIME_CLASS(CDCWithPPIOverride)))
        return static_cast<CDCWithPPIOverride*>(dc)->m_nPixelsPerInchX;
    return dc->GetDeviceCaps(LOGPIXELSX);
}

int GetDCPixelsPerInchY(CDC* dc)
{
    if (dc->IsKindOf(RUNTIME_CLASS(CDCWithPPIOverride)))
        return static_cast<CDCWithPPIOverride*>(dc)->m_nPixelsPerInchY;
    return dc->GetDeviceCaps(LOGPIXELSY);
}
