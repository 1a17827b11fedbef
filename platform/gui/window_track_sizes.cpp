// The track sizes of a top-level window with a sizing border: what the window answers to
// WM_GETMINMAXINFO becomes its widget's smallest and largest size. The window manager, not
// the platform, does the dragging here, so the window is asked whenever its size or style
// changes, when it shows and when its frame is said to have changed, rather than as each
// drag begins.
#include "platform/gui/window_table_qt.h"

#include "platform/gui/sys_colors.h"
#include "platform/gui/work_area.h"

#include <algorithm>

namespace {

bool HasSizingBorder(const WindowRecord& rec)
{
    return rec.outer != nullptr && rec.outer->isWindow() && !(rec.style & WS_CHILD) && (rec.style & WS_THICKFRAME);
}

int WidgetExtent(LONG value) { return std::clamp(static_cast<int>(value), 0, QWIDGETSIZE_MAX); }

} // namespace

MINMAXINFO AfxDefaultMinMaxInfo()
{
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    MINMAXINFO info{};
    info.ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    info.ptMaxPosition = POINT{work.left, work.top};
    info.ptMinTrackSize = POINT{::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return info;
}

void AfxApplyTrackSizes(WindowRecord& rec)
{
    if (!HasSizingBorder(rec) || rec.askingTrackSizes)
        return;
    const HWND hWnd = rec.hwnd;
    MINMAXINFO info = AfxDefaultMinMaxInfo();
    rec.askingTrackSizes = true;
    ::SendMessage(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (AfxFindWindowRecord(hWnd) != &rec)
        return; // destroyed by its answer
    rec.askingTrackSizes = false;
    if (!HasSizingBorder(rec))
        return;
    // Window rectangles are the widget's geometry (the window manager's frame left out),
    // so the track sizes, given in window coordinates, are the widget's sizes as they are.
    const QSize least(WidgetExtent(info.ptMinTrackSize.x), WidgetExtent(info.ptMinTrackSize.y));
    const QSize most =
        QSize(WidgetExtent(info.ptMaxTrackSize.x), WidgetExtent(info.ptMaxTrackSize.y)).expandedTo(least);
    // Qt would make the widget fit bounds it is outside of: the program's own size stays.
    const QSize now = rec.outer->size();
    const QSize minimum = least.boundedTo(now);
    const QSize maximum = most.expandedTo(now);
    if (rec.outer->minimumSize() != minimum)
        rec.outer->setMinimumSize(minimum);
    if (rec.outer->maximumSize() != maximum)
        rec.outer->setMaximumSize(maximum);
}
