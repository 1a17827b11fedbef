#include "platform/gui/window_class.h"

#include "platform/gui/window_table_qt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <unistd.h>

namespace {

struct ClassInfo {
    WNDCLASS wc;
    std::string name;
    std::string menuName;
    QLocalServer* server = nullptr;
};

std::map<std::string, ClassInfo>& Classes()
{
    static std::map<std::string, ClassInfo> classes;
    return classes;
}

std::string Upper(LPCTSTR s)
{
    std::string u = s != nullptr ? s : "";
    for (char& c : u)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return u;
}

QString ServerName(const std::string& upperClass)
{
    return QString("stirpex-%1-%2").arg(static_cast<qulonglong>(getuid())).arg(QString::fromStdString(upperClass));
}

// A request is one line; the longest, WM_COPYDATA's, carries its bytes in hexadecimal.
constexpr qint64 kMaxRequestLength = 64 * 1024;
// How long a copy waits for the other copy to take and answer WM_COPYDATA.
constexpr int kCopyDataAnswerMilliseconds = 10000;

// The running copy's window of the class: the first top-level window of it.
HWND FindClassWindow(const std::string& upperClass)
{
    for (HWND h : AfxTopLevelWindows()) {
        WindowRecord* rec = AfxFindWindowRecord(h);
        if (rec != nullptr && rec->className == upperClass)
            return h;
    }
    return nullptr;
}

// Requests from another copy: "restore", "foreground", "post <msg> <wparam> <lparam>",
// and "copydata <data> <bytes in hexadecimal>", which is sent as WM_COPYDATA and whose
// result is the answer ("result <n>"). Empty: no answer.
QByteArray HandleRequest(const std::string& upperClass, const QByteArray& line)
{
    const HWND target = FindClassWindow(upperClass);
    QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.isEmpty())
        return QByteArray();
    if (parts[0] == "copydata") {
        // Always answered, so that the asking copy need not wait for nothing.
        bool ok = parts.size() == 2 || parts.size() == 3;
        const qulonglong data = ok ? parts[1].toULongLong(&ok) : 0;
        const QByteArray hex = parts.size() == 3 ? parts[2] : QByteArray();
        ok = ok && hex.size() % 2 == 0 &&
             std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        LRESULT result = 0;
        if (ok && target != nullptr) {
            QByteArray bytes = QByteArray::fromHex(hex);
            COPYDATASTRUCT copy{static_cast<ULONG_PTR>(data), static_cast<DWORD>(bytes.size()), bytes.data()};
            result = ::SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
        }
        return "result " + QByteArray::number(static_cast<qlonglong>(result)) + "\n";
    }
    if (target == nullptr)
        return QByteArray();
    if (parts[0] == "restore") {
        // The asking copy cannot see the window's state: only a minimised
        // window is restored, a maximised one stays as it is.
        if (::IsIconic(target))
            ::ShowWindow(target, SW_RESTORE);
    } else if (parts[0] == "foreground") {
        ::SetForegroundWindow(target);
    } else if (parts[0] == "post" && parts.size() == 4) {
        bool ok1 = false, ok2 = false, ok3 = false;
        UINT msg = parts[1].toUInt(&ok1);
        qulonglong w = parts[2].toULongLong(&ok2);
        qlonglong l = parts[3].toLongLong(&ok3);
        // Only commands come in from outside; nothing else can be asked of us.
        if (ok1 && ok2 && ok3 && msg == WM_COMMAND && l == 0)
            ::PostMessage(target, WM_COMMAND, static_cast<WPARAM>(w), 0);
    }
    return QByteArray();
}

void ReadRequests(QLocalSocket* socket, const std::string& upperClass)
{
    const QPointer<QLocalSocket> guard(socket);
    while (guard != nullptr && socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxRequestLength);
        // A line longer than any request is no request of ours.
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        const QByteArray answer = HandleRequest(upperClass, line);
        // The window's handler may have run a loop in which the other copy went.
        if (guard == nullptr || answer.isEmpty())
            continue;
        socket->write(answer);
        socket->flush();
    }
    if (guard != nullptr && socket->bytesAvailable() > kMaxRequestLength)
        socket->abort();
}

void Announce(ClassInfo& info)
{
    if (info.server != nullptr || QCoreApplication::instance() == nullptr)
        return;
    auto* server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QString name = ServerName(info.name);
    if (!server->listen(name)) {
        // A stale socket of a copy that ended without closing it.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            delete server;
            return;
        }
    }
    std::string cls = info.name;
    QObject::connect(server, &QLocalServer::newConnection, server, [server, cls]() {
        while (QLocalSocket* s = server->nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, cls]() { ReadRequests(s, cls); });
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    info.server = server;
}

// Stand-ins of other copies' windows: handle -> class.
std::map<uintptr_t, std::string>& Remotes()
{
    static std::map<uintptr_t, std::string> remotes;
    return remotes;
}
uintptr_t g_nextRemote = 0x60000;

} // namespace

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr)
        return 0;
    std::string name = Upper(lpWndClass->lpszClassName);
    auto& classes = Classes();
    if (classes.count(name) != 0)
        return 0; // already registered, as Windows answers
    ClassInfo info;
    info.wc = *lpWndClass;
    info.name = name;
    info.menuName = lpWndClass->lpszMenuName != nullptr && !IS_INTRESOURCE(lpWndClass->lpszMenuName)
                        ? lpWndClass->lpszMenuName
                        : "";
    classes[name] = info;
    Announce(classes[name]);
    return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE)
{
    auto it = Classes().find(Upper(lpClassName));
    if (it == Classes().end())
        return FALSE;
    if (it->second.server != nullptr) {
        it->second.server->close();
        delete it->second.server;
    }
    Classes().erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCTSTR lpClassName, LPWNDCLASS lpWndClass)
{
    auto it = Classes().find(Upper(lpClassName));
    if (it == Classes().end())
        return FALSE;
    if (lpWndClass != nullptr)
        *lpWndClass = it->second.wc;
    return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    if (GetClassInfo(nullptr, lpWndClass->lpszClassName, nullptr))
        return TRUE;
    return RegisterClass(lpWndClass) != 0;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::map<std::string, std::string> names;
    char buf[96];
    snprintf(buf, sizeof buf, "Afx:%x:%lx:%lx:%lx", nClassStyle,
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hCursor)),
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hbrBackground)),
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hIcon)));
    std::string& stored = names[buf];
    stored = buf;
    return stored.c_str();
}

HWND AfxFindWindowOfOtherInstance(LPCTSTR lpClassName)
{
    std::string name = Upper(lpClassName);
    auto own = Classes().find(name);
    if (own != Classes().end() && own->second.server != nullptr)
        return nullptr; // this copy announces it itself
    QLocalSocket socket;
    socket.connectToServer(ServerName(name));
    if (!socket.waitForConnected(500))
        return nullptr;
    socket.disconnectFromServer();
    HWND h = reinterpret_cast<HWND>(g_nextRemote);
    g_nextRemote += 4;
    Remotes()[reinterpret_cast<uintptr_t>(h)] = name;
    return h;
}

BOOL AfxIsOtherInstanceWindow(HWND hWnd) { return Remotes().count(reinterpret_cast<uintptr_t>(hWnd)) != 0; }

LRESULT AfxSendCopyDataToOtherInstance(HWND hWnd, const COPYDATASTRUCT* pData)
{
    auto it = Remotes().find(reinterpret_cast<uintptr_t>(hWnd));
    if (it == Remotes().end() || pData == nullptr || (pData->cbData != 0 && pData->lpData == nullptr))
        return 0;
    const QByteArray bytes(static_cast<const char*>(pData->lpData), static_cast<qsizetype>(pData->cbData));
    const QByteArray request =
        "copydata " + QByteArray::number(static_cast<qulonglong>(pData->dwData)) + " " + bytes.toHex() + "\n";
    if (request.size() >= kMaxRequestLength)
        return 0;
    QLocalSocket socket;
    socket.connectToServer(ServerName(it->second));
    if (!socket.waitForConnected(500))
        return 0;
    socket.write(request);
    socket.flush();
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine()) {
        const qint64 left = kCopyDataAnswerMilliseconds - waited.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left)))
            return 0;
    }
    const QByteArray answer = socket.readLine(64).trimmed();
    socket.disconnectFromServer();
    bool ok = false;
    const qlonglong result = answer.startsWith("result ") ? answer.mid(7).toLongLong(&ok) : 0;
    return ok ? static_cast<LRESULT>(result) : 0;
}

BOOL AfxSendToOtherInstance(HWND hWnd, const char* request)
{
    auto it = Remotes().find(reinterpret_cast<uintptr_t>(hWnd));
    if (it == Remotes().end())
        return FALSE;
    QLocalSocket socket;
    socket.connectToServer(ServerName(it->second));
    if (!socket.waitForConnected(500))
        return FALSE;
    socket.write(QByteArray(request) + "\n");
    bool ok = socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return ok ? TRUE : FALSE;
}
