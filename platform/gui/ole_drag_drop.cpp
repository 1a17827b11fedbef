/*
 * Carries text, files and registered formats between the program's data objects and Qt's drag and
 * drop and clipboard. ToMime packs a COleDataSource into Qt's mime data and FromMime unpacks mime
 * data into a COleDataObject. Register puts a DropFilter on the window's client widget, which
 * turns Qt's drag events into calls on the COleDropTarget and the effects it returns into Qt
 * actions. The table of registered targets lets AfxSimulateDrop make the same kind of calls
 * without Qt events, and the drag hook can stand in for the user in DoDragDrop.
 */
#include "platform/gui/ole_drag_drop.h"

#include "platform/gui/native_paths_qt.h"
#include "platform/gui/window_table_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <cstring>

extern Qt::KeyboardModifiers g_afxKeyModifiers;

namespace {

std::function<DROPEFFECT(COleDataSource&, DROPEFFECT)>& DragHook()
{
    static std::function<DROPEFFECT(COleDataSource&, DROPEFFECT)> hook;
    return hook;
}

// Format 49152 becomes "application/x-stirpex-format-49152"; FromMime relies on exactly this
// spelling to recognise a format again.
QString OwnMime(CLIPFORMAT f) { return QString("application/x-stirpex-format-%1").arg(f); }

// The caller gets a new object and must pass it on to an owner; here QDrag and the clipboard take
// it over.
QMimeData* ToMime(const COleDataSource& s)
{
    auto* mime = new QMimeData;
    for (const auto& [f, bytes] : s.m_formats) {
        if (f == CF_TEXT) {
            // Cached text may have its closing NUL, bytes after it, or no NUL at all, so the
            // length is bounded by the block: the bytes "ab", NUL, "x" give "ab".
            size_t n = strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            mime->setText(AfxToQString(CString(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(n))));
        } else {
            mime->setData(OwnMime(f), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())));
        }
    }
    QList<QUrl> urls;
    for (const CString& f : s.m_files)
        urls << QUrl::fromLocalFile(AfxToQString(f));
    if (!urls.isEmpty())
        mime->setUrls(urls);
    return mime;
}

// Whatever the object held is dropped first, so a null mime leaves it empty and repeated drag
// events do not pile up files.
void FromMime(const QMimeData* mime, COleDataObject& object)
{
    object.Release();
    if (mime == nullptr)
        return;
    if (mime->hasText()) {
        CString t = AfxFromQString(mime->text());
        // The closing NUL is stored too, so readers can use the bytes as a C string: "ab" takes
        // three bytes.
        object.m_formats[CF_TEXT].assign(static_cast<LPCTSTR>(t), static_cast<LPCTSTR>(t) + t.GetLength() + 1);
    }
    for (const QUrl& u : mime->urls()) {
        if (!u.isLocalFile())
            continue;
        // A path that cannot be carried whole is left out, so the object may hold fewer files than
        // were dragged.
        const CNativePathText path = AfxPathFromQString(u.toLocalFile());
        if (path.IsWhole())
            object.m_files.push_back(path.text);
    }
    for (const QString& fmt : mime->formats()) {
        if (!fmt.startsWith("application/x-stirpex-format-"))
            continue;
        // Only registered formats come through by number: another program
        // naming a standard format (1 is the text) would pass bytes that
        // readers trust, such as a text without its closing NUL. Each format
        // has one name, so "049152" cannot stand beside "49152" for it.
        bool number = false;
        // The prefix is 29 characters long, so only the number is parsed. "49152" equals 0xC000
        // and passes, while "1" falls below the range and "049152" fails the comparison with
        // OwnMime.
        const uint f = fmt.mid(29).toUInt(&number, 10);
        if (!number || f < 0xC000 || f > 0xFFFF || fmt != OwnMime(static_cast<CLIPFORMAT>(f)))
            continue;
        QByteArray b = mime->data(fmt);
        object.m_formats[f].assign(b.constData(), b.constData() + b.size());
    }
}

DWORD KeyState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    DWORD k = 0;
    if (mods & Qt::ControlModifier)
        k |= MK_CONTROL;
    if (mods & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    return k;
}

// Qt takes a single action, so a combined effect is reduced in the order move, copy, link: COPY |
// MOVE (3) gives MoveAction.
Qt::DropAction ActionOf(DROPEFFECT e)
{
    if (e & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (e & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (e & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DROPEFFECT EffectOf(Qt::DropAction a)
{
    switch (a) {
        case Qt::MoveAction: return DROPEFFECT_MOVE;
        case Qt::CopyAction: return DROPEFFECT_COPY;
        case Qt::LinkAction: return DROPEFFECT_LINK;
        default: return DROPEFFECT_NONE;
    }
}

DROPEFFECT AllowedOf(Qt::DropActions a)
{
    DROPEFFECT e = 0;
    if (a & Qt::CopyAction)
        e |= DROPEFFECT_COPY;
    if (a & Qt::MoveAction)
        e |= DROPEFFECT_MOVE;
    if (a & Qt::LinkAction)
        e |= DROPEFFECT_LINK;
    return e;
}

// Drives a drop target from Qt's drag events on its window. A revoked target
// lets go of its filter at once (the filter may outlive it until Qt deletes
// it, and then ignores every event).
class DropFilter : public QObject {
public:
    DropFilter(COleDropTarget* target, QObject* parent) : QObject(parent), m_target(target) {}
    // Clearing the pointer silences the filter at once, while deleteLater puts off the deletion
    // until control is back in the event loop, so a target may be revoked from within one of its
    // own callbacks' events.
    void Forget()
    {
        m_target = nullptr;
        deleteLater();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (m_target == nullptr)
            return false;
        CWnd* pWnd = CWnd::FromHandle(m_target->m_hWnd);
        if (pWnd == nullptr)
            return false;
        switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* de = static_cast<QDragMoveEvent*>(e);
                // Unpacked anew for each enter and move event, so the target sees the current
                // data.
                FromMime(de->mimeData(), m_data);
                QPoint p = de->position().toPoint();
                DWORD keys = KeyState(de->modifiers(), de->buttons());
                DROPEFFECT eff = e->type() == QEvent::DragEnter
                                     ? m_target->OnDragEnter(pWnd, &m_data, keys, CPoint(p.x(), p.y()))
                                     : m_target->OnDragOver(pWnd, &m_data, keys, CPoint(p.x(), p.y()));
                // Keeps only what the drag source permits. With copy alone permitted, an answer of
                // COPY | MOVE (3) becomes COPY (1); a DROPEFFECT_SCROLL bit is lost as well, since
                // AllowedOf never sets it.
                eff &= AllowedOf(de->possibleActions());
                if (eff == DROPEFFECT_NONE) {
                    de->ignore();
                } else {
                    de->setDropAction(ActionOf(eff));
                    de->accept();
                }
                // Remembered for the drop, which receives the effect agreed on in the last enter
                // or move event as its default.
                m_last = eff;
                return true;
            }
            case QEvent::DragLeave: m_target->OnDragLeave(pWnd); return true;
            case QEvent::Drop: {
                auto* de = static_cast<QDropEvent*>(e);
                FromMime(de->mimeData(), m_data);
                QPoint p = de->position().toPoint();
                CPoint pt(p.x(), p.y());
                DROPEFFECT list = AllowedOf(de->possibleActions());
                DROPEFFECT eff = m_target->OnDropEx(pWnd, &m_data, m_last, list, pt);
                // OnDropEx is asked first, and -1 means it has no opinion. OnDrop then only says
                // yes or no, and a yes stands for the remembered effect.
                if (eff == static_cast<DROPEFFECT>(-1))
                    eff = m_target->OnDrop(pWnd, &m_data, m_last, pt) ? m_last : DROPEFFECT_NONE;
                if (eff == DROPEFFECT_NONE) {
                    de->ignore();
                } else {
                    de->setDropAction(ActionOf(eff));
                    de->accept();
                }
                return true;
            }
            default: return false;
        }
    }

private:
    COleDropTarget* m_target;
    COleDataObject m_data;
    DROPEFFECT m_last = DROPEFFECT_NONE;
};

// Maps a window to its registered target. Register adds the entry and Revoke removes it, so the
// pointers do not outlive their targets; AfxSimulateDrop looks targets up here.
std::map<HWND, COleDropTarget*>& Targets()
{
    static std::map<HWND, COleDropTarget*> targets;
    return targets;
}

} // namespace

BOOL AfxOleInit() { return TRUE; }

// ---------------------------------------------------------------- data object
COleDataObject::COleDataObject() = default;
COleDataObject::~COleDataObject() = default;

// Succeeds once the clipboard could be opened, even if nothing was on it. On failure the object is
// already empty, because Release runs first.
BOOL COleDataObject::AttachClipboard()
{
    Release();
    if (!::OpenClipboard(nullptr))
        return FALSE;
    for (CLIPFORMAT f : {static_cast<CLIPFORMAT>(CF_TEXT)}) {
        if (HANDLE h = ::GetClipboardData(f)) {
            const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h));
            m_formats[f].assign(p, p + ::GlobalSize(h));
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    // The program's own formats, and files copied elsewhere.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        COleDataObject other;
        FromMime(app->clipboard()->mimeData(), other);
        // Formats already read through GetClipboardData win; Qt's data only fills the gaps. The
        // file list comes from Qt alone.
        for (auto& [f, bytes] : other.m_formats)
            if (m_formats.count(f) == 0)
                m_formats[f] = bytes;
        m_files = other.m_files;
    }
    return TRUE;
}

void COleDataObject::Release()
{
    m_formats.clear();
    m_files.clear();
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const
{
    // Files are kept apart from the byte formats, so CF_HDROP is answered from the file list and
    // read with GetFileNames rather than GetGlobalData.
    if (cfFormat == CF_HDROP)
        return !m_files.empty();
    return m_formats.count(cfFormat) != 0;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const
{
    auto it = m_formats.find(cfFormat);
    if (it == m_formats.end())
        return nullptr;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, it->second.size());
    if (h == nullptr)
        return nullptr;
    // An empty entry still yields a block, but there is nothing to copy and the vector's data
    // pointer may be null.
    if (!it->second.empty()) {
        std::memcpy(::GlobalLock(h), it->second.data(), it->second.size());
        ::GlobalUnlock(h);
    }
    return h;
}

std::vector<CString> COleDataObject::GetFileNames() const { return m_files; }

// ---------------------------------------------------------------- data source
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal)
{
    if (hGlobal == nullptr)
        return;
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(hGlobal));
    m_formats[cfFormat].assign(p, p + ::GlobalSize(hGlobal));
    ::GlobalUnlock(hGlobal);
    ::GlobalFree(hGlobal); // the source owns the data now
}

void COleDataSource::CacheText(LPCTSTR lpszText)
{
    // A null text is cached as an empty one, which is stored as a single NUL byte.
    CString t = lpszText != nullptr ? lpszText : "";
    m_formats[CF_TEXT].assign(static_cast<LPCTSTR>(t), static_cast<LPCTSTR>(t) + t.GetLength() + 1);
}

void COleDataSource::CacheFiles(const std::vector<CString>& files) { m_files = files; }

void COleDataSource::Empty()
{
    m_formats.clear();
    m_files.clear();
}

void COleDataSource::CopyTo(COleDataObject& object) const
{
    object.m_formats = m_formats;
    object.m_files = m_files;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, void*)
{
    // A hook comes before anything of Qt, so it works without a window or a display. Its answer is
    // cut down to the effects the caller allowed.
    if (DragHook())
        return DragHook()(*this, dwEffects) & dwEffects;
    if (QGuiApplication::platformName() == "offscreen")
        return DROPEFFECT_NONE; // nobody to drop it
    // QDrag needs a source object: the widget with the focus, or else the active window. With
    // neither, no drag is started.
    QWidget* source =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : QApplication::activeWindow();
    if (source == nullptr)
        return DROPEFFECT_NONE;
    auto* drag = new QDrag(source);
    // The drag takes ownership of the mime data, and Qt deletes the drag object itself, so neither
    // is freed here.
    drag->setMimeData(ToMime(*this));
    Qt::DropActions actions;
    if (dwEffects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (dwEffects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (dwEffects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    // Blocks until the drag ends. Move is proposed as the default action whenever it is allowed,
    // otherwise copy.
    return EffectOf(drag->exec(actions, (dwEffects & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction));
}

// The object deletes itself even without a running application, so it must have been created with
// new and must not be touched after the call.
void COleDataSource::SetClipboard()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->setMimeData(ToMime(*this));
    delete this;
}

// ---------------------------------------------------------------- drop target
COleDropTarget::COleDropTarget() : m_hWnd(nullptr), m_pFilter(nullptr) {}

COleDropTarget::~COleDropTarget() { Revoke(); }

// A target serves one window at a time: a second call fails until Revoke has cleared m_hWnd.
BOOL COleDropTarget::Register(CWnd* pWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
    if (rec == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_hWnd = rec->hwnd;
    rec->client->setAcceptDrops(true);
    auto* filter = new DropFilter(this, rec->client);
    rec->client->installEventFilter(filter);
    // The QPointer turns null when Qt deletes the filter along with the client widget, its parent.
    // Revoke can therefore tell whether there is still a filter to stop.
    m_pFilter = new QPointer<DropFilter>(filter);
    Targets()[m_hWnd] = this;
    return TRUE;
}

// Does nothing when no window is registered, so the destructor may follow an explicit call.
// Afterwards the target can be registered again.
void COleDropTarget::Revoke()
{
    if (m_hWnd == nullptr)
        return;
    Targets().erase(m_hWnd);
    // The filter lives as long as the window's widget, which may outlast both
    // the window and this object.
    auto* filter = static_cast<QPointer<DropFilter>*>(m_pFilter);
    if (filter != nullptr && !filter->isNull())
        (*filter)->Forget();
    // This frees the QPointer holder, not the filter, whose deletion Forget has already scheduled.
    delete filter;
    m_pFilter = nullptr;
    m_hWnd = nullptr;
}

// The base class refuses every drag and drop; a derived target overrides what it wants to accept.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return static_cast<DROPEFFECT>(-1);
}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void AfxSetDragDropHook(std::function<DROPEFFECT(COleDataSource&, DROPEFFECT)> hook) { DragHook() = std::move(hook); }

// Follows the order of a real drop: enter, over, then OnDropEx and, if that leaves it open,
// OnDrop. A refusal in either of the first two steps ends with OnDragLeave and DROPEFFECT_NONE.
DROPEFFECT AfxSimulateDrop(CWnd* pTarget, const COleDataSource& data, CPoint point, DWORD dwKeyState)
{
    auto it = Targets().find(pTarget != nullptr ? pTarget->GetSafeHwnd() : nullptr);
    if (it == Targets().end())
        return DROPEFFECT_NONE;
    COleDropTarget* target = it->second;
    COleDataObject object;
    // The target works on a copy, so the caller's source keeps its data.
    data.CopyTo(object);
    DROPEFFECT eff = target->OnDragEnter(pTarget, &object, dwKeyState, point);
    if (eff == DROPEFFECT_NONE) {
        target->OnDragLeave(pTarget);
        return DROPEFFECT_NONE;
    }
    // The effect from OnDragOver replaces the one from OnDragEnter and becomes the default for the
    // drop.
    eff = target->OnDragOver(pTarget, &object, dwKeyState, point);
    if (eff == DROPEFFECT_NONE) {
        target->OnDragLeave(pTarget);
        return DROPEFFECT_NONE;
    }
    // The source is taken to permit copy and move, so the list passed is 1 | 2 = 3, without link.
    DROPEFFECT result = target->OnDropEx(pTarget, &object, eff, DROPEFFECT_COPY | DROPEFFECT_MOVE, point);
    if (result == static_cast<DROPEFFECT>(-1))
        result = target->OnDrop(pTarget, &object, eff, point) ? eff : DROPEFFECT_NONE;
    return result;
}
