#pragma once
// The program's main window shown as the running program shows it, then the idle pass
// that follows run to its end, as before a user's first print: what a benchmark of the
// first work after the window waits for.
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"

#include <QApplication>

#include <chrono>

struct CShownMainWindow {
    // From the start given until the window showed.
    double dShownSeconds;
    // The idle pass after it.
    double dIdleSeconds;
};

inline CShownMainWindow ShowMainWindowAndIdle(CWnd& mainWnd, std::chrono::steady_clock::time_point start)
{
    mainWnd.ShowWindow(SW_SHOW);
    mainWnd.UpdateWindow();
    QApplication::processEvents();
    const auto shown = std::chrono::steady_clock::now();
    AfxPumpUntilIdle();
    const auto idle = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(shown - start).count(), std::chrono::duration<double>(idle - shown).count()};
}
