// The one ordered queue of posted messages, drained by the message loops and,
// when Qt runs a loop of its own (a popup menu), by a Qt event per message.
#include "platform/gui/icon_qt.h"
#include "platform/gui/message_queue_qt.h"
#include "platform/gui/window_class.h"
#include "platform/gui/window_table_qt.h"

#include <cstdio>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

std::deque<MSG>& Queue()
{
    static std::deque<MSG> queue;
    return queue;
}

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

DWORD g_lastMessageTime = 0;
DWORD g_lastMessagePos = 0;

const QEvent::Type kDeliverEvent = static_cast<QEvent::Type>(QEvent::User + 0x3F1);

class PostedMessageDeliverer : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kDeliverEvent)
            return QObject::event(e);
        MSG msg;
        if (AfxTakePostedMessage(&msg, false))
            AfxDeliverMessage(&msg);
        return true;
    }
};

// The dialogs of Qt's own that run their modal loops now, innermost last.
std::vector<QPointer<QDialog>>& RunningQtDialogs()
{
    static std::vector<QPointer<QDialog>> dialogs;
    return dialogs;
}

PostedMessageDeliverer* Deliverer()
{
    static PostedMessageDeliverer* d = nullptr;
    if (d == nullptr && QCoreApplication::instance() != nullptr)
        d = new PostedMessageDeliverer;
    return d;
}

bool Matches(const MSG& m, HWND hWnd, UINT minMsg, UINT maxMsg)
{
    if (hWnd != nullptr && m.hwnd != hWnd && !::IsChild(hWnd, m.hwnd))
        return false;
    if (minMsg == 0 && maxMsg == 0)
        return true;
    return m.message >= minMsg && m.message <= maxMsg;
}

} // namespace

bool AfxTakePostedMessage(MSG* pMsg, bool bTakeQuit)
{
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->message == WM_QUIT && !bTakeQuit)
            return false; // nothing behind a quit message is delivered by Qt's loops
        *pMsg = *it;
        q.erase(it);
        return true;
    }
    return false;
}

void AfxDeliverMessage(MSG* pMsg)
{
    g_lastMessageTime = pMsg->time;
    if (AfxPreTranslateMessage(pMsg))
        return;
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
}

int AfxPumpOnce(bool bWait)
{
    MSG msg;
    if (!Queue().empty()) {
        if (Queue().front().message == WM_QUIT)
            return -1; // stays queued for the loop that ends on it
        AfxTakePostedMessage(&msg, false);
        AfxDeliverMessage(&msg);
        return 1;
    }
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (d == nullptr)
        return 0;
    bool any = d->processEvents(bWait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    return any || !Queue().empty() ? 1 : 0;
}

namespace {
bool g_quitPending = false;
int g_quitCode = 0;
} // namespace

bool AfxQuitPending() { return g_quitPending; }
int AfxQuitCode() { return g_quitCode; }
void AfxClearQuit() { g_quitPending = false; }

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (AfxIsOtherInstanceWindow(hWnd)) {
        // Only commands without a pointer can go to another copy.
        if (Msg != WM_COMMAND || lParam != 0)
            return FALSE;
        char request[64];
        snprintf(request, sizeof request, "post %u %llu 0", Msg, static_cast<unsigned long long>(wParam));
        return AfxSendToOtherInstance(hWnd, request);
    }
    if (hWnd != nullptr && !::IsWindow(hWnd))
        return FALSE;
    QPoint c = QCursor::pos();
    Queue().push_back(MSG{hWnd, Msg, wParam, lParam, static_cast<DWORD>(Clock().elapsed()), {c.x(), c.y()}});
    if (PostedMessageDeliverer* d = Deliverer())
        QCoreApplication::postEvent(d, new QEvent(kDeliverEvent));
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    if (g_quitPending)
        return;
    g_quitPending = true;
    g_quitCode = nExitCode;
    Queue().push_back(
        MSG{nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0, static_cast<DWORD>(Clock().elapsed()), {0, 0}});
    // Qt's loops never take the quit message: its dialogs end here instead, as a common
    // dialog ends when its loop meets the quit message.
    const std::vector<QPointer<QDialog>> running = RunningQtDialogs();
    for (const QPointer<QDialog>& dialog : running)
        if (dialog != nullptr)
            dialog->reject();
}

int AfxExecQtDialog(QDialog& dialog)
{
    if (g_quitPending)
        return QDialog::Rejected;
    RunningQtDialogs().emplace_back(&dialog);
    AfxShowProgramIconInWindows(); // Qt's own dialog shows the program's icon too
    const int result = dialog.exec();
    auto& running = RunningQtDialogs();
    running.erase(std::remove(running.begin(), running.end(), &dialog), running.end());
    return result;
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    auto& q = Queue();
    if (q.empty() && !(wRemoveMsg & PM_NOYIELD)) {
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
            d->processEvents(QEventLoop::AllEvents);
    }
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!Matches(*it, hWnd, wMsgFilterMin, wMsgFilterMax))
            continue;
        if (lpMsg != nullptr)
            *lpMsg = *it;
        if (wRemoveMsg & PM_REMOVE) {
            if (it->message == WM_QUIT)
                g_quitPending = false;
            q.erase(it);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    for (;;) {
        if (::PeekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE | PM_NOYIELD))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
        if (d == nullptr)
            return FALSE;
        d->processEvents(QEventLoop::WaitForMoreEvents);
    }
}

BOOL WaitMessage()
{
    if (!Queue().empty())
        return TRUE;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        d->processEvents(QEventLoop::WaitForMoreEvents);
    return TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    // Characters come with their key events from the windowing system.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    if (lpMsg == nullptr || lpMsg->hwnd == nullptr)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    return ::SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

DWORD GetMessageTime() { return g_lastMessageTime != 0 ? g_lastMessageTime : static_cast<DWORD>(Clock().elapsed()); }

DWORD GetMessagePos()
{
    QPoint c = QCursor::pos();
    g_lastMessagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(c.x()), static_cast<WORD>(c.y())));
    return g_lastMessagePos;
}

int AfxGetPostedMessageCount() { return static_cast<int>(Queue().size()); }
