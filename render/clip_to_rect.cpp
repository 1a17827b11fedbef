/*
 * Saves a device context's clip region, selects a rectangle in its place and later puts the saved
 * state back.
 */
#include "render/clip_to_rect.h"

#include "platform/gui/dc.h"

BOOL CClipToRect::Set(CDC* dc, const RECT& rect)
{
    Restore();
    if (dc == nullptr || !m_savedRgn.CreateRectRgn(0, 0, 0, 0))
        return FALSE;
    // GetClipRgn fills an existing region, hence the empty one made first; only a result of 1
    // means there was a clip region.
    m_bHadClipRgn = ::GetClipRgn(dc->m_hDC, static_cast<HRGN>(m_savedRgn.GetSafeHandle())) == 1;
    if (!m_clipRgn.CreateRectRgnIndirect(&rect)) {
        m_savedRgn.DeleteObject();
        return FALSE;
    }
    dc->SelectClipRgn(&m_clipRgn);
    m_pDC = dc;
    return TRUE;
}

void CClipToRect::Restore()
{
    if (m_pDC == nullptr)
        return;
    m_pDC->SelectClipRgn(m_bHadClipRgn ? &m_savedRgn : nullptr);
    m_savedRgn.DeleteObject();
    m_clipRgn.DeleteObject();
    m_pDC = nullptr;
    m_bHadClipRgn = FALSE;
}
