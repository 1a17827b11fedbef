// CClipToRect: clips a device context to one rectangle (device coordinates)
// for as long as it lives, then gives the device context back the clip
// region it had, or none when it had none.
#pragma once

#include "platform/gui/gdi_object.h"

class CDC;

class CClipToRect {
public:
    CClipToRect() = default;
    CClipToRect(CDC* dc, const RECT& rect) { Set(dc, rect); }
    ~CClipToRect() { Restore(); }
    CClipToRect(const CClipToRect&) = delete;
    CClipToRect& operator=(const CClipToRect&) = delete;

    // Restores any clip made before, remembers the device context's clip
    // region and selects the rectangle's instead; FALSE when there is no
    // device context or a region cannot be made.
    BOOL Set(CDC* dc, const RECT& rect);
    void Restore();

private:
    CDC* m_pDC = nullptr;
    CRgn m_savedRgn;
    CRgn m_clipRgn;
    BOOL m_bHadClipRgn = FALSE;
};
