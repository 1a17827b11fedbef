// A bitmap compatible with the screen, selected into a memory device context,
// for tests that draw an item and read back its pixels.
#pragma once

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"

class CMemoryCanvas {
public:
    CMemoryCanvas(int width, int height) : m_hScreen(::GetDC(nullptr)), m_rect(0, 0, width, height)
    {
        dc.CreateCompatibleDC(CDC::FromHandle(m_hScreen));
        m_bitmap.CreateCompatibleBitmap(CDC::FromHandle(m_hScreen), width, height);
        m_pOld = dc.SelectObject(&m_bitmap);
    }
    ~CMemoryCanvas()
    {
        dc.SelectObject(m_pOld);
        ::ReleaseDC(nullptr, m_hScreen);
    }
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    // An owner-drawn item of that kind covering the whole canvas.
    DRAWITEMSTRUCT DrawItemFor(UINT ctlType, UINT itemState = 0)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ctlType;
        dis.itemState = itemState;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = m_rect;
        return dis;
    }

    CDC dc;

private:
    HDC m_hScreen;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
