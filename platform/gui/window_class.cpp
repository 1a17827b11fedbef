#include "platform/gui/window_class.h"

#include "platform/core/native_path_text.h"
#include "platform/gui/instance_socket.h"
#include "platform/gui/window_table_qt.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>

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
    // Where other copies reach this one, while it announces the class.
    CInstanceListener* listener = nullptr;
    QSocketNotifier* notifier = nullptr;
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

// A request is one line; the longest, WM_COPYDATA's, carries its bytes in hexadecimal.
constexpr qint64 kMaxRequestLength = 64 * 1024;
// What "copydata" adds to the bytes: the word, the data's number and the separators.
constexpr qint64 kCopyDataRequestFrame = 32;
// How long a copy waits for the other copy to take and answer WM_COPYDATA.
constexpr int kCopyDataAnswerMilliseconds = 10000;
// How long a copy waits for a program listening at the class's name to answer as a copy
// of the program does ("hello"), and for a request to be taken.
constexpr int kHelloAnswerMilliseconds = 5000;
constexpr int kSendMilliseconds = 2000;
const char* const kHelloAnswer = "hello stirpex\n";

// Why the last look for another copy reached none, and where.
EInstanceSocketProblem g_otherInstanceProblem = INSTANCE_SOCKET_FINE;
std::string g_otherInstanceProblemPlace;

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

// Requests from another copy: "hello" (answered "hello stirpex": this is a copy of the
// program), "restore", "foreground", "post <msg> <wparam> <lparam>", and "copydata <data>
// <bytes in hexadecimal>", which is sent as WM_COPYDATA and whose result is the answer
// ("result <n>"). Empty: no answer.
QByteArray HandleRequest(const std::string& upperClass, const QByteArray& line)
{
    const HWND target = FindClassWindow(upperClass);
    QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.isEmpty())
        return QByteArray();
    if (parts[0] == "hello" && parts.size() == 1)
        return kHelloAnswer;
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
    if (info.listener != nullptr || QCoreApplication::instance() == nullptr)
        return;
    // A copy that cannot listen (another copy does, or something else stands at the
    // name) runs unannounced: a later start finds the other or says why it cannot.
    auto* listener = new CInstanceListener;
    if (!listener->Listen(AfxInstanceSocketName(info.name))) {
        delete listener;
        return;
    }
    auto* notifier = new QSocketNotifier(listener->Descriptor(), QSocketNotifier::Read);
    std::string cls = info.name;
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [listener, cls]() {
        for (int fd = listener->Accept(); fd >= 0; fd = listener->Accept()) {
            auto* s = new QLocalSocket;
            if (!s->setSocketDescriptor(fd)) {
                ::close(fd);
                delete s;
                continue;
            }
            QObject::connect(s, &QLocalSocket::readyRead, s, [s, cls]() { ReadRequests(s, cls); });
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    info.listener = listener;
    info.notifier = notifier;
}

// A connection to the copy that announces the class, a program of this user; false
// when there is none (the reason kept for AfxGetOtherInstanceProblem).
bool ConnectToOtherCopy(CInstanceConnection& connection, const std::string& upperClass)
{
    if (connection.Connect(AfxInstanceSocketName(upperClass)))
        return true;
    g_otherInstanceProblem = connection.Problem();
    g_otherInstanceProblemPlace = connection.Where();
    return false;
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
    delete it->second.notifier;
    delete it->second.listener;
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
    g_otherInstanceProblem = INSTANCE_SOCKET_FINE;
    g_otherInstanceProblemPlace.clear();
    std::string name = Upper(lpClassName);
    auto own = Classes().find(name);
    if (own != Classes().end() && own->second.listener != nullptr)
        return nullptr; // this copy announces it itself
    CInstanceConnection connection;
    if (!ConnectToOtherCopy(connection, name))
        return nullptr;
    // Whatever else listens at the name is told nothing more.
    std::string answer;
    if (!connection.Send("hello\n", kSendMilliseconds) || !connection.ReadLine(answer, 64, kHelloAnswerMilliseconds) ||
        answer != kHelloAnswer) {
        g_otherInstanceProblem = INSTANCE_SOCKET_NOT_ANSWERING;
        g_otherInstanceProblemPlace = connection.Where();
        return nullptr;
    }
    HWND h = reinterpret_cast<HWND>(g_nextRemote);
    g_nextRemote += 4;
    Remotes()[reinterpret_cast<uintptr_t>(h)] = name;
    return h;
}

EInstanceSocketProblem AfxGetOtherInstanceProblem(CString* place)
{
    if (place != nullptr)
        *place = AfxPathFromNative(g_otherInstanceProblemPlace).text;
    return g_otherInstanceProblem;
}

BOOL AfxIsClassAnnounced(LPCTSTR lpClassName)
{
    auto it = Classes().find(Upper(lpClassName));
    return it != Classes().end() && it->second.listener != nullptr ? TRUE : FALSE;
}

BOOL AfxIsOtherInstanceWindow(HWND hWnd) { return Remotes().count(reinterpret_cast<uintptr_t>(hWnd)) != 0; }

DWORD AfxLongestCopyDataToOtherInstance()
{
    return static_cast<DWORD>((kMaxRequestLength - kCopyDataRequestFrame) / 2);
}

LRESULT AfxSendCopyDataToOtherInstance(HWND hWnd, const COPYDATASTRUCT* pData)
{
    auto it = Remotes().find(reinterpret_cast<uintptr_t>(hWnd));
    if (it == Remotes().end() || pData == nullptr || (pData->cbData != 0 && pData->lpData == nullptr) ||
        pData->cbData > AfxLongestCopyDataToOtherInstance())
        return 0;
    const QByteArray bytes(static_cast<const char*>(pData->lpData), static_cast<qsizetype>(pData->cbData));
    const QByteArray request =
        "copydata " + QByteArray::number(static_cast<qulonglong>(pData->dwData)) + " " + bytes.toHex() + "\n";
    CInstanceConnection connection;
    if (!ConnectToOtherCopy(connection, it->second) || !connection.Send(request.toStdString(), kSendMilliseconds))
        return 0;
    std::string answer;
    if (!connection.ReadLine(answer, 64, kCopyDataAnswerMilliseconds))
        return 0;
    const QByteArray line = QByteArray::fromStdString(answer).trimmed();
    bool ok = false;
    const qlonglong result = line.startsWith("result ") ? line.mid(7).toLongLong(&ok) : 0;
    return ok ? static_cast<LRESULT>(result) : 0;
}

BOOL AfxSendToOtherInstance(HWND hWnd, const char* request)
{
    auto it = Remotes().find(reinterpret_cast<uintptr_t>(hWnd));
    if (it == Remotes().end() || request == nullptr)
        return FALSE;
    CInstanceConnection connection;
    return ConnectToOtherCopy(connection, it->second) && connection.Send(std::string(request) + "\n", kSendMilliseconds)
               ? TRUE
               : FALSE;
}
