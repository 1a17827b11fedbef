#include "platform/gui/shutdown_block_reason.h"

#include "platform/core/win_error.h"
#include "platform/core/win_string.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <cwchar>
#include <map>
#include <string>

namespace {

struct BlockReason {
    std::wstring text;
    // logind keeps its inhibitor while this descriptor is open.
    QDBusUnixFileDescriptor lock;
};

std::map<HWND, BlockReason>& Reasons()
{
    static std::map<HWND, BlockReason> reasons;
    return reasons;
}

// A logind inhibitor in "block" mode: like the reason on Windows, the desktop
// shows it and asks before it shuts down or logs out anyway. An invalid
// descriptor where there is no logind.
QDBusUnixFileDescriptor TakeLogindLock(const std::wstring& why)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    call << QStringLiteral("shutdown") << QString::fromStdString(Cp1252ToUtf8(AfxGetAppName()))
         << QString::fromStdWString(why) << QStringLiteral("block");
    // A slow system bus never holds the program up for long.
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, 2000);
    return reply.isValid() ? reply.value() : QDBusUnixFileDescriptor();
}

// Reasons of windows that are gone go with them.
void ForgetDestroyedWindows()
{
    auto& reasons = Reasons();
    for (auto it = reasons.begin(); it != reasons.end();)
        it = ::IsWindow(it->first) ? std::next(it) : reasons.erase(it);
}

} // namespace

BOOL ShutdownBlockReasonCreate(HWND hWnd, LPCWSTR pwszReason)
{
    ForgetDestroyedWindows();
    if (!::IsWindow(hWnd) || pwszReason == nullptr || *pwszReason == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BlockReason& reason = Reasons()[hWnd];
    reason.text = pwszReason;
    // The new lock is taken before the old one goes, so the desktop never
    // sees the program without one.
    reason.lock = TakeLogindLock(reason.text);
    return TRUE;
}

BOOL ShutdownBlockReasonDestroy(HWND hWnd)
{
    if (Reasons().erase(hWnd) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL ShutdownBlockReasonQuery(HWND hWnd, LPWSTR pwszBuff, DWORD* pcchBuff)
{
    ForgetDestroyedWindows();
    const auto it = Reasons().find(hWnd);
    if (it == Reasons().end() || pcchBuff == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto needed = static_cast<DWORD>(it->second.text.size() + 1);
    if (pwszBuff == nullptr) {
        *pcchBuff = needed;
        return TRUE;
    }
    if (*pcchBuff < needed) {
        *pcchBuff = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::wmemcpy(pwszBuff, it->second.text.c_str(), needed);
    return TRUE;
}
