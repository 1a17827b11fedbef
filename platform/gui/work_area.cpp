/*
 * Answers desktop settings calls from Qt and works out where a top-level window may stand.
 * AfxGetWorkAreas lists one area per screen and AfxGetWindowFrameThickness measures the frame;
 * AfxFitWindowToWorkAreas takes such values, picks one area and leaves the clamping to
 * AfxFitWindowToWorkArea. Right and bottom edges are exclusive throughout. Two globals, used
 * without a lock, carry state between calls: the work area set by a caller and the last frame
 * measured.
 */
#include "platform/gui/work_area.h"

#include "platform/gui/window_table_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace {

// A work area set with SPI_SETWORKAREA; empty for the screen's own.
RECT g_workArea{0, 0, 0, 0};

// The window system's frame last seen around a window with a title bar.
RECT g_lastFrame{0, 0, 0, 0};

// The Qt application whose style hints hold the desktop's settings; nullptr
// before there is one.
QGuiApplication* GuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

} // namespace

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT)
{
    switch (uiAction) {
        case SPI_GETWORKAREA: {
            if (pvParam == nullptr)
                return FALSE;
            RECT area = g_workArea;
            // An area without positive width and height counts as not set, which covers both the
            // initial zeros and an empty RECT from a caller.
            if (area.right <= area.left || area.bottom <= area.top) {
                QRect available(0, 0, 1024, 768);
                if (GuiApplication() != nullptr)
                    if (QScreen* screen = QGuiApplication::primaryScreen())
                        available = screen->availableGeometry();
                // Edges come from left plus width because QRect::right() is one less: a screen at
                // 0, 1920 wide, must give 1920, not 1919.
                area = RECT{available.left(), available.top(), available.left() + available.width(),
                            available.top() + available.height()};
            }
            *static_cast<RECT*>(pvParam) = area;
            return TRUE;
        }
        case SPI_SETWORKAREA:
            // The rectangle is copied, so the caller's need not outlive the call.
            g_workArea = pvParam != nullptr ? *static_cast<const RECT*>(pvParam) : RECT{0, 0, 0, 0};
            return TRUE;
        case SPI_GETWHEELSCROLLLINES:
            if (pvParam == nullptr || GuiApplication() == nullptr)
                return FALSE;
            *static_cast<UINT*>(pvParam) = static_cast<UINT>(QGuiApplication::styleHints()->wheelScrollLines());
            return TRUE;
        case SPI_SETWHEELSCROLLLINES:
            // Qt holds a count of lines only: no scrolling at all (0) and a page per
            // notch (UINT_MAX) cannot be set.
            if (GuiApplication() == nullptr || uiParam == 0 || uiParam > static_cast<UINT>(INT_MAX))
                return FALSE;
            QGuiApplication::styleHints()->setWheelScrollLines(static_cast<int>(uiParam));
            return TRUE;
        default: return FALSE;
    }
}

RECT AfxFitWindowToWorkArea(const RECT& window, const RECT& frame, const RECT& workArea)
{
    // The room inside the frame of a window that fills the work area.
    const LONG left = workArea.left + frame.left, top = workArea.top + frame.top;
    // The maximum keeps right from falling below left when the frame is wider than the area;
    // std::clamp needs ordered limits. The width then becomes 0.
    const LONG right = std::max(left, workArea.right - frame.right);
    const LONG bottom = std::max(top, workArea.bottom - frame.bottom);
    // Size is settled before position, whose upper limit depends on it. With an area of 0 to 1000,
    // frame sides of 8 and a window from 900 to 1300, the width stays 400 and x becomes 592,
    // ending at 992.
    const LONG width = std::clamp<LONG>(window.right - window.left, 0, right - left);
    const LONG height = std::clamp<LONG>(window.bottom - window.top, 0, bottom - top);
    const LONG x = std::clamp<LONG>(window.left, left, right - width);
    const LONG y = std::clamp<LONG>(window.top, top, bottom - height);
    return RECT{x, y, x + width, y + height};
}

std::vector<RECT> AfxGetWorkAreas()
{
    // The first entry exists even without a Qt application, so the result is never empty.
    std::vector<RECT> areas(1);
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &areas.front(), 0);
    if (GuiApplication() == nullptr)
        return areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary)
            continue;
        const QRect available = screen->availableGeometry();
        areas.push_back(RECT{available.left(), available.top(), available.left() + available.width(),
                             available.top() + available.height()});
    }
    return areas;
}

namespace {

// The pixels two rectangles share.
long long SharedArea(const RECT& one, const RECT& other)
{
    // Clamping each side matters: for rectangles apart on both axes, overlaps of -10 and -20 would
    // otherwise multiply to 200.
    const long long width = std::max<long long>(0, std::min(one.right, other.right) - std::max(one.left, other.left));
    const long long height = std::max<long long>(0, std::min(one.bottom, other.bottom) - std::max(one.top, other.top));
    return width * height;
}

// The square of the gap between two rectangles (0 where they touch or overlap).
long long SquaredGap(const RECT& one, const RECT& other)
{
    // An axis on which they overlap adds 0. Gaps of 30 across and 40 down give 2500; squares order
    // distances without a root.
    const long long dx = std::max<long long>({0, other.left - one.right, one.left - other.right});
    const long long dy = std::max<long long>({0, other.top - one.bottom, one.top - other.bottom});
    return dx * dx + dy * dy;
}

} // namespace

RECT AfxFitWindowToWorkAreas(const RECT& window, const RECT& frame, const std::vector<RECT>& workAreas)
{
    if (workAreas.empty())
        return window;
    const RECT framed{window.left - frame.left, window.top - frame.top, window.right + frame.right,
                      window.bottom + frame.bottom};
    size_t chosen = 0;
    long long mostShared = 0;
    // Only a strictly larger share replaces the choice, so a tie keeps the earlier area.
    for (size_t i = 0; i < workAreas.size(); ++i)
        if (const long long shared = SharedArea(framed, workAreas[i]); shared > mostShared) {
            mostShared = shared;
            chosen = i;
        }
    // Areas that merely touch the frame share nothing and are also judged by distance.
    if (mostShared == 0) {
        long long nearest = SquaredGap(framed, workAreas.front());
        for (size_t i = 1; i < workAreas.size(); ++i)
            if (const long long gap = SquaredGap(framed, workAreas[i]); gap < nearest) {
                nearest = gap;
                chosen = i;
            }
    }
    // The window goes in without its frame, which the callee allows for itself.
    return AfxFitWindowToWorkArea(window, frame, workAreas[chosen]);
}

RECT AfxGetWindowFrameThickness(HWND hWnd)
{
    const WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || rec->outer == nullptr || !rec->outer->isWindow() ||
        rec->outer->windowFlags().testFlag(Qt::FramelessWindowHint))
        return RECT{0, 0, 0, 0};
    if (const QWindow* shown = rec->outer->windowHandle(); shown != nullptr) {
        const QMargins frame = shown->frameMargins();
        // All-zero margins do not overwrite the remembered frame, and even a shown window that
        // reports them gets the remembered one.
        if (!frame.isNull()) {
            g_lastFrame = RECT{frame.left(), frame.top(), frame.right(), frame.bottom()};
            return g_lastFrame;
        }
    }
    return g_lastFrame;
}
