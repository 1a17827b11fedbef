#include "platform/gui/session.h"

#include "platform/gui/message_queue_qt.h"
#include "platform/gui/window_table_qt.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

// Once SIGTERM has told every window that the session ends, the loops running then end
// on the quit message and the program ends as it does from its main loop. One that does
// not (a long step that never looks at its messages) must not keep it alive.
constexpr int kForcedEndGraceMilliseconds = 10000;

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
            QTimer::singleShot(kForcedEndGraceMilliseconds, QCoreApplication::instance(), [] {
                std::fflush(nullptr);
                _exit(AfxQuitCode());
            });
        });
        struct sigaction sa {};
        sa.sa_handler = &OnTerm;
        sigemptyset(&sa.sa_mask);
        // A second SIGTERM ends the program at once, whatever it is doing.
        sa.sa_flags = SA_RESTART | SA_RESETHAND;
        sigaction(SIGTERM, &sa, nullptr);
    }
}
