#include "platform/gui/work_area.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// A work area set with SPI_SETWORKAREA; empty for the screen's own.
RECT g_workArea{0, 0, 0, 0};

} // namespace

BOOL SystemParametersInfo(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    switch (uiAction) {
        case SPI_GETWORKAREA: {
            if (pvParam == nullptr)
                return FALSE;
            RECT area = g_workArea;
            if (area.right <= area.left || area.bottom <= area.top) {
                QRect available(0, 0, 1024, 768);
                if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                    if (QScreen* screen = QGuiApplication::primaryScreen())
                        available = screen->availableGeometry();
                area = RECT{available.left(), available.top(), available.left() + available.width(),
                            available.top() + available.height()};
            }
            *static_cast<RECT*>(pvParam) = area;
            return TRUE;
        }
        case SPI_SETWORKAREA:
            g_workArea = pvParam != nullptr ? *static_cast<const RECT*>(pvParam) : RECT{0, 0, 0, 0};
            return TRUE;
        default: return FALSE;
    }
}
