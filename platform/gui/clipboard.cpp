/*
 * Carries the Win32 clipboard calls over to Qt's clipboard. Between OpenClipboard and
 * CloseClipboard new data gathers in a pending list, and closing hands the text to Qt and copies
 * the other formats into a store that just this program sees. Reading takes text from Qt and the
 * rest from that store, so data set in the same session is not visible until the clipboard has
 * been closed. The functions share one state object, and the memory blocks in it are freed here.
 */
#include "platform/gui/clipboard.h"

#include "platform/gui/window_table_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <map>

namespace {

struct ClipboardState {
    bool open = false;
    // Keeps a session that just reads from replacing the clipboard's content on close.
    bool changed = false;
    HWND owner = nullptr;
    std::map<UINT, HGLOBAL> pending;   // set while open, handed to Qt on close
    std::map<UINT, HGLOBAL> readCache; // answers of GetClipboardData while open
    std::map<UINT, QByteArray> own;    // the program's own formats, kept here
};

ClipboardState& State()
{
    static ClipboardState s;
    return s;
}

std::vector<std::string>& FormatNames()
{
    static std::vector<std::string> names;
    return names;
}

// Null when no GUI application object exists, as Qt's clipboard needs one; callers test for it.
QClipboard* Board()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                   : nullptr;
}

QByteArray BlockBytes(HGLOBAL h)
{
    SIZE_T n = ::GlobalSize(h);
    const char* p = static_cast<const char*>(::GlobalLock(h));
    QByteArray b = p != nullptr ? QByteArray(p, static_cast<qsizetype>(n)) : QByteArray();
    ::GlobalUnlock(h);
    return b;
}

HGLOBAL BlockOf(const QByteArray& bytes, bool terminate)
{
    // Two extra zeroed bytes end both char and UTF-16 text: "abc" asks for 5 bytes, the last two
    // zero.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes.size()) + (terminate ? 2 : 0));
    if (h == nullptr)
        return nullptr;
    char* p = static_cast<char*>(::GlobalLock(h));
    std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
    ::GlobalUnlock(h);
    return h;
}

// These are the handles GetClipboardData gave out, so callers must copy the data before closing
// and must not free them.
void FreeCache()
{
    for (auto& [f, h] : State().readCache)
        ::GlobalFree(h);
    State().readCache.clear();
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& s = State();
    if (s.open)
        return FALSE;
    s.open = true;
    s.changed = false;
    s.owner = hWndNewOwner;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    for (auto& [f, h] : s.pending)
        ::GlobalFree(h);
    s.pending.clear();
    s.changed = true;
    return TRUE;
}

// On success the block belongs to the clipboard and is freed when replaced, emptied or closed.
// When null is returned the caller still owns it.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& s = State();
    if (!s.open || hMem == nullptr)
        return nullptr;
    auto it = s.pending.find(uFormat);
    if (it != s.pending.end())
        ::GlobalFree(it->second);
    s.pending[uFormat] = hMem;
    s.changed = true;
    return hMem;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    if (!s.open)
        return FALSE;
    s.open = false;
    FreeCache();
    if (!s.changed)
        return TRUE;
    auto* mime = new QMimeData;
    s.own.clear();
    // The map runs in ascending format order, so CF_UNICODETEXT comes after CF_TEXT and CF_OEMTEXT
    // and its text is the one that stays.
    for (auto& [format, h] : s.pending) {
        QByteArray bytes = BlockBytes(h);
        if (format == CF_TEXT || format == CF_OEMTEXT) {
            // The block may be larger than its text: 16 bytes holding "abc" and a zero give 3. A
            // block without a zero ends at its size.
            int len = static_cast<int>(qstrnlen(bytes.constData(), static_cast<size_t>(bytes.size())));
            mime->setText(AfxToQString(CString(bytes.constData(), len)));
        } else if (format == CF_UNICODETEXT) {
            mime->setText(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData())));
        } else {
            s.own[format] = bytes;
        }
        ::GlobalFree(h);
    }
    s.pending.clear();
    // Qt's clipboard takes ownership of the mime data; without a clipboard it must be deleted
    // here.
    if (QClipboard* board = Board())
        board->setMimeData(mime);
    else
        delete mime;
    return TRUE;
}

HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& s = State();
    if (!s.open)
        return nullptr;
    // Asking again returns the same handle, so pointers from the first call stay good and the
    // block is freed once.
    auto cached = s.readCache.find(uFormat);
    if (cached != s.readCache.end())
        return cached->second;
    HGLOBAL h = nullptr;
    QClipboard* board = Board();
    if (uFormat == CF_TEXT || uFormat == CF_OEMTEXT) {
        if (board != nullptr && board->mimeData() != nullptr && board->mimeData()->hasText()) {
            QString text = board->text();
            // Reducing to "\n" first avoids doubled returns: "a\r\nb\nc" becomes "a\r\nb\r\nc".
            text.replace("\r\n", "\n").replace("\n", "\r\n");
            CString t = AfxFromQString(text);
            h = BlockOf(QByteArray(static_cast<LPCTSTR>(t), t.GetLength()), true);
        }
    } else if (uFormat == CF_UNICODETEXT) {
        if (board != nullptr && board->mimeData() != nullptr && board->mimeData()->hasText()) {
            QString text = board->text();
            h = BlockOf(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2), true);
        }
    } else {
        auto it = s.own.find(uFormat);
        if (it != s.own.end())
            h = BlockOf(it->second, false);
    }
    if (h != nullptr)
        s.readCache[uFormat] = h;
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* board = Board();
    if (format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT)
        return board != nullptr && board->mimeData() != nullptr && board->mimeData()->hasText();
    return State().own.count(format) != 0;
}

// The number is 0xC000 plus the name's index, so the third name gets 0xC002. Names are compared
// without regard to case and are not removed, so a number stays valid while the program runs.
UINT RegisterClipboardFormat(LPCTSTR lpszFormat)
{
    std::string name = lpszFormat != nullptr ? lpszFormat : "";
    auto& names = FormatNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name.c_str()) == 0)
            return static_cast<UINT>(0xC000 + i);
    names.push_back(name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

HWND GetClipboardOwner() { return State().owner; }

int CountClipboardFormats()
{
    int n = static_cast<int>(State().own.size());
    if (IsClipboardFormatAvailable(CF_TEXT))
        n += 2;
    return n;
}
