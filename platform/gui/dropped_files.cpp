// Files dropped on a window (WM_DROPFILES): the drop handle names a list of
// paths kept here until DragFinish. A file whose path the program cannot carry
// whole is not passed on: the user is told which, once the drop has ended.
#include "platform/gui/native_paths_qt.h"
#include "platform/gui/window_table_qt.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <unordered_map>

namespace {
struct DropInfo {
    std::vector<CString> files;
    POINT pt{0, 0};
};
std::unordered_map<uintptr_t, DropInfo>& Drops()
{
    static std::unordered_map<uintptr_t, DropInfo> drops;
    return drops;
}
// Handles are plain numbers used as keys, not pointers: 0x40000, then 0x40004, and so on.
uintptr_t g_nextDrop = 0x40000;

// Accepts file drags on windows that asked for them.
class DropFilter : public QObject {
public:
    explicit DropFilter(HWND h, QObject* parent) : QObject(parent), m_hWnd(h) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // Qt derives the enter and move events from QDropEvent, so this cast fits both.
            auto* de = static_cast<QDropEvent*>(e);
            // Whether the URLs are local files is checked only at the drop, so a drag of web links
            // is accepted here and turned down there.
            if (de->mimeData()->hasUrls()) {
                de->acceptProposedAction();
                return true;
            }
            return false;
        }
        if (e->type() != QEvent::Drop)
            return false;
        auto* de = static_cast<QDropEvent*>(e);
        std::vector<CString> files;
        std::vector<CNativePathText> unkept;
        for (const QUrl& u : de->mimeData()->urls()) {
            if (!u.isLocalFile())
                continue;
            CNativePathText path = AfxPathFromQString(u.toLocalFile());
            if (path.IsWhole())
                files.push_back(path.text);
            else
                unkept.push_back(std::move(path));
        }
        // With no local file in the drop, the event is left to the widget.
        if (files.empty() && unkept.empty())
            return false;
        if (!files.empty()) {
            QPoint p = de->position().toPoint();
            // The message is posted, so the window handles it after the drop has returned. The
            // list stays in Drops until the receiver calls DragFinish.
            HDROP h = AfxCreateDropHandle(files, POINT{p.x(), p.y()});
            ::PostMessage(m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
        }
        // The drag's source waits for the drop to end: the message comes after it.
        if (!unkept.empty())
            QTimer::singleShot(0, this, [unkept] { AfxRefuseUnkeptPaths(nullptr, unkept); });
        de->acceptProposedAction();
        return true;
    }

private:
    HWND m_hWnd;
};
} // namespace

HDROP AfxCreateDropHandle(const std::vector<CString>& files, POINT pt)
{
    HDROP h = reinterpret_cast<HDROP>(g_nextDrop);
    g_nextDrop += 4;
    Drops()[reinterpret_cast<uintptr_t>(h)] = DropInfo{files, pt};
    return h;
}

// Answers three questions: the number of files for index 0xFFFFFFFF, the length of a path without
// its terminator when there is no buffer, and otherwise the path itself, cut to fit. "/tmp/a.txt"
// with cch 5 copies "/tmp" and returns 4. An unknown handle or index gives 0.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch)
{
    auto it = Drops().find(reinterpret_cast<uintptr_t>(hDrop));
    if (it == Drops().end())
        return 0;
    if (iFile == 0xFFFFFFFF)
        return static_cast<UINT>(it->second.files.size());
    if (iFile >= it->second.files.size())
        return 0;
    const CString& f = it->second.files[iFile];
    if (lpszFile == nullptr || cch == 0)
        return static_cast<UINT>(f.GetLength());
    UINT n = std::min<UINT>(static_cast<UINT>(f.GetLength()), cch - 1);
    std::memcpy(lpszFile, static_cast<LPCTSTR>(f), n);
    lpszFile[n] = '\0';
    return n;
}

// The point is the drop position in the coordinates of the widget that received it.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    auto it = Drops().find(reinterpret_cast<uintptr_t>(hDrop));
    if (it == Drops().end() || lppt == nullptr)
        return FALSE;
    *lppt = it->second.pt;
    return TRUE;
}

// Finishing an unknown handle, or the same one twice, does nothing.
void DragFinish(HDROP hDrop) { Drops().erase(reinterpret_cast<uintptr_t>(hDrop)); }

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // Asking for the state already set ends here, so two accepting calls in a row install one
    // filter.
    if (rec == nullptr || rec->acceptFiles == (fAccept != 0))
        return;
    rec->acceptFiles = fAccept != 0;
    rec->client->setAcceptDrops(fAccept != 0);
    if (fAccept) {
        // The filter is a child of the client widget, which deletes it when it goes.
        rec->client->installEventFilter(new DropFilter(hWnd, rec->client));
        rec->exStyle |= WS_EX_ACCEPTFILES;
    } else {
        rec->exStyle &= ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
    }
}
