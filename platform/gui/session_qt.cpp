#include "platform/gui/session.h"

#include "platform/gui/window_table_qt.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void OnTerm(int)
{
    char c = 1;
    // Only an async-signal-safe write here; the loop does the rest.
    ssize_t r = write(g_signalPipe[1], &c, 1);
    (void)r;
}
} // namespace

BOOL AfxEndSession(BOOL bForced)
{
    std::vector<HWND> tops = AfxTopLevelWindows();
    for (HWND h : tops) {
        if (::IsWindow(h) && !::SendMessage(h, WM_QUERYENDSESSION, 0, 0) && !bForced) {
            for (HWND t : tops)
                if (::IsWindow(t))
                    ::SendMessage(t, WM_ENDSESSION, FALSE, 0);
            return FALSE;
        }
    }
    for (HWND h : tops)
        if (::IsWindow(h))
            ::SendMessage(h, WM_ENDSESSION, TRUE, 0);
    ::PostQuitMessage(0);
    return TRUE;
}

void AfxInstallSessionHandlers()
{
    static bool installed = false;
    if (installed || QCoreApplication::instance() == nullptr)
        return;
    installed = true;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager& manager) {
            if (!AfxEndSession())
                manager.cancel();
        });
    }
    if (pipe(g_signalPipe) == 0) {
        fcntl(g_signalPipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(g_signalPipe[1], F_SETFD, FD_CLOEXEC);
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, []() {
            char c;
            ssize_t r = read(g_signalPipe[0], &c, 1);
            (void)r;
            AfxEndSession(TRUE);
        });
        struct sigaction sa {};
        sa.sa_handler = &OnTerm;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
    }
}
