// The common controls: progress bar, up-down control and tooltip control
// (toolbars, tabs and trees have files of their own).
#include "platform/gui/common_controls.h"
#include "platform/gui/controls_qt.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstring>

// Answers the messages of the common controls with Qt widgets and holds the wrapper methods too
// long for the header. AfxCreateCommonControlImpl chooses the implementation by window class; the
// wrappers' messages then arrive in its DefProc, which returns true with result set when it knows
// the message and false when it does not. Input travels the other way: an arrow click runs
// UpDownImpl::Step, which asks the parent, moves and then reports the new position, while a Qt
// tooltip event runs ToolTipImpl::eventFilter, which finds the tool under the mouse and its text.
// The fields of each implementation hold the state, and the Qt widgets follow them.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

ControlImpl* AfxCreateTreeImpl(WindowRecord& rec);

namespace {

// ---------------------------------------------------------------- progress bar
class ProgressImpl : public ControlImpl {
public:
    explicit ProgressImpl(WindowRecord& rec)
    {
        m_bar = new QProgressBar;
        m_bar->setTextVisible(false);
        // The orientation is taken from the style once, at creation.
        m_bar->setOrientation((rec.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        // These starting values must agree with the initial values of the fields below.
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_bar->setFocusPolicy(Qt::NoFocus);
    }
    QWidget* Widget() override { return m_bar; }
    // The lower limit wins when the range is reversed: with 50 and 20, a value of 30 becomes 20
    // and then 50. DefProc gives Qt the range 50 to 50 in that case, so both stay in step.
    int Clamp(int v) const { return std::max(m_lower, std::min(m_upper, v)); }
    // The one place where the position changes. It returns the old position because the position
    // messages answer with it.
    int Set(int v)
    {
        int old = m_pos;
        m_pos = Clamp(v);
        m_bar->setValue(m_pos);
        return old;
    }
    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case PBM_SETRANGE:
            case PBM_SETRANGE32: {
                // Taken before the limits are overwritten. The answer has the lower limit in the
                // low word and the upper one in the high word, so each is cut to 16 bits.
                LRESULT old = MAKELRESULT(m_lower, m_upper);
                if (msg == PBM_SETRANGE) {
                    // The cast to short restores the sign: a low word of 0xFFFF is -1, not 65535.
                    m_lower = static_cast<short>(LOWORD(lParam));
                    m_upper = static_cast<short>(HIWORD(lParam));
                } else {
                    m_lower = static_cast<int>(wParam);
                    m_upper = static_cast<int>(lParam);
                }
                // The range goes to Qt before the value, since QProgressBar ignores a value
                // outside its range and resets itself when a new range excludes the current one.
                m_bar->setRange(m_lower, std::max(m_lower, m_upper));
                // Brings the old position into the new limits: 80 becomes 50 when the range
                // shrinks to 0 to 50.
                Set(m_pos);
                result = old;
                return true;
            }
            case PBM_GETRANGE:
                // The array is optional; a caller that wants one limit passes 0 and picks it with
                // wParam, nonzero for the lower one.
                if (lParam != 0) {
                    auto* r = reinterpret_cast<int*>(lParam);
                    r[0] = m_lower;
                    r[1] = m_upper;
                }
                result = wParam ? m_lower : m_upper;
                return true;
            case PBM_SETPOS: result = Set(static_cast<int>(wParam)); return true;
            case PBM_DELTAPOS: result = Set(m_pos + static_cast<int>(wParam)); return true;
            case PBM_SETSTEP: {
                int old = m_step;
                m_step = static_cast<int>(wParam);
                result = old;
                return true;
            }
            case PBM_STEPIT: {
                // With 0 to 100 and a step of 10, position 95 gives 105 and so 5, while 90 stops
                // at exactly 100 and only the following step goes to 10. A negative step does not
                // wrap; Set holds it at the lower limit.
                int next = m_pos + m_step;
                if (next > m_upper)
                    next = m_lower + (next - m_upper); // wraps, as Windows does
                result = Set(next);
                return true;
            }
            case PBM_GETPOS: result = m_pos; return true;
            default: return false;
        }
    }

private:
    QProgressBar* m_bar;
    int m_lower = 0, m_upper = 100, m_pos = 0, m_step = 10;
};

// ---------------------------------------------------------------- up-down control
class UpDownImpl : public ControlImpl {
public:
    explicit UpDownImpl(WindowRecord& rec) : m_hWnd(rec.hwnd), m_style(rec.style)
    {
        m_widget = new QWidget;
        bool horz = (rec.style & UDS_HORZ) != 0;
        QBoxLayout* layout = horz ? static_cast<QBoxLayout*>(new QHBoxLayout(m_widget)) : new QVBoxLayout(m_widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton;
        auto* down = new QToolButton;
        up->setArrowType(horz ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType(horz ? Qt::LeftArrow : Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            // Holding an arrow down makes Qt repeat the clicked signal, so Step runs again for
            // each repeat.
            b->setAutoRepeat(true);
            // Clicking an arrow must not take the focus away from the edit field beside it.
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        }
        // Side by side, the decreasing arrow comes first, on the left; stacked, the increasing one
        // is on top.
        layout->addWidget(horz ? down : up);
        layout->addWidget(horz ? up : down);
        // m_widget is the context object, so Qt drops the connection when the widget is destroyed
        // and the captured this is not used through it afterwards.
        QObject::connect(up, &QToolButton::clicked, m_widget, [this]() { Step(+1); });
        QObject::connect(down, &QToolButton::clicked, m_widget, [this]() { Step(-1); });
        // The buddy is the window before the control, when it asks for one.
        if (rec.style & UDS_AUTOBUDDY) {
            // Takes the last child the parent has at this moment, which is right only while the
            // control itself is not yet in that list.
            if (WindowRecord* p = AfxFindWindowRecord(rec.parent))
                if (!p->children.empty())
                    m_buddy = p->children.back();
        }
    }
    QWidget* Widget() override { return m_widget; }

    // One arrow click, +1 for up and -1 for down. The parent is asked first, then the position and
    // buddy change, and last the parent gets a scroll message.
    void Step(int direction)
    {
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        if (rec == nullptr)
            return;
        // A reversed range counts the other way.
        int delta = (m_lower <= m_upper ? 1 : -1) * direction;
        NMUPDOWN nm{};
        nm.hdr.code = UDN_DELTAPOS;
        nm.iPos = m_pos;
        nm.iDelta = delta;
        // A nonzero answer from the parent refuses the step, and the position stays as it was.
        if (AfxNotifyParentNM(*rec, &nm.hdr) != 0 || !::IsWindow(m_hWnd))
            return;
        // Sorted limits let the checks below work for a reversed range too.
        int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
        // Uses iDelta from the structure, not the local delta, because the parent may have changed
        // it.
        int next = m_pos + nm.iDelta;
        // Wrapping goes to the opposite end whatever the excess: in 0 to 10, both 11 and 14 become
        // 0. Without UDS_WRAP they become 10.
        if (next > hi)
            next = (m_style & UDS_WRAP) ? lo : hi;
        if (next < lo)
            next = (m_style & UDS_WRAP) ? hi : lo;
        // Comes before the scroll message, so that a handler reading the position or the buddy's
        // text finds the new number.
        SetPos(next);
        ::SendMessage(rec->parent, (m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next),
                      reinterpret_cast<LPARAM>(m_hWnd));
    }

    // Stores the number as given; Step and DefProc bring it into range before they call this.
    void SetPos(int pos)
    {
        m_pos = pos;
        // The buddy is a separate window that may be destroyed before this control, hence the
        // check on its handle.
        if ((m_style & UDS_SETBUDDYINT) && ::IsWindow(m_buddy)) {
            char buf[32];
            snprintf(buf, sizeof buf, "%d", pos);
            ::SetWindowText(m_buddy, buf);
        }
    }

    // Lets a number typed into the buddy count as the position. Without UDS_SETBUDDYINT or a
    // living buddy the stored position is the answer.
    int BuddyPos()
    {
        if ((m_style & UDS_SETBUDDYINT) && ::IsWindow(m_buddy)) {
            char buf[32];
            ::GetWindowText(m_buddy, buf, sizeof buf);
            char* end = nullptr;
            long v = strtol(buf, &end, 10);
            // strtol leaves end at the start when it finds no number, so an empty field keeps the
            // last position; "42 px" gives 42.
            if (end != buf)
                m_pos = static_cast<int>(v);
        }
        return m_pos;
    }

    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case UDM_SETRANGE:
                // Upper limit in the low word, lower in the high word, matching
                // CSpinButtonCtrl::SetRange.
                m_upper = static_cast<short>(LOWORD(lParam));
                m_lower = static_cast<short>(HIWORD(lParam));
                result = 0;
                return true;
            case UDM_SETRANGE32:
                m_lower = static_cast<int>(wParam);
                m_upper = static_cast<int>(lParam);
                result = 0;
                return true;
            case UDM_GETRANGE: result = MAKELRESULT(m_upper, m_lower); return true;
            case UDM_GETRANGE32:
                if (wParam != 0)
                    *reinterpret_cast<int*>(wParam) = m_lower;
                if (lParam != 0)
                    *reinterpret_cast<int*>(lParam) = m_upper;
                result = 0;
                return true;
            case UDM_SETPOS:
            case UDM_SETPOS32: {
                int old = m_pos;
                int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
                // Clamps between the sorted limits: with lower 100 and upper 0, a request for 150
                // gives 100.
                SetPos(std::max(std::min(m_lower, m_upper), std::min(std::max(m_lower, m_upper), v)));
                result = old;
                return true;
            }
            // The position is in the low word, to be read as a signed short; the high word of 0
            // reports success.
            case UDM_GETPOS: result = MAKELRESULT(BuddyPos(), 0); return true;
            case UDM_GETPOS32: result = BuddyPos(); return true;
            case UDM_SETBUDDY: {
                HWND old = m_buddy;
                // Only the handle changes here; the new buddy's text is written at the next
                // SetPos.
                m_buddy = reinterpret_cast<HWND>(wParam);
                result = reinterpret_cast<LRESULT>(old);
                return true;
            }
            case UDM_GETBUDDY: result = reinterpret_cast<LRESULT>(m_buddy); return true;
            case UDM_SETACCEL:
            case UDM_SETBASE: result = TRUE; return true;
            default: return false;
        }
    }
    // Step and the buddy code read this copy of the style, so it has to follow changes made after
    // creation.
    void StyleChanged(WindowRecord& rec) override { m_style = rec.style; }

private:
    HWND m_hWnd;
    DWORD m_style;
    QWidget* m_widget;
    HWND m_buddy = nullptr;
    // Starts out reversed, as a Windows up-down control does until a range is set.
    int m_lower = 100, m_upper = 0, m_pos = 0;
};

// ---------------------------------------------------------------- tooltip control
struct Tool {
    // The text pointer in here serves only for comparison with LPSTR_TEXTCALLBACK. The caller's
    // string may be gone after the call, so the characters are read from the copy in text.
    TOOLINFO info;
    CString text;
};

// The list of tools and the filter that shows their tips. QObject is a base because Qt event
// filters must be one; its destructor also removes the filter from the windows it watched.
class ToolTipImpl : public ControlImpl, public QObject {
public:
    explicit ToolTipImpl(WindowRecord& rec) : m_hWnd(rec.hwnd)
    {
        // This widget stays hidden and only gives the control a window; the tips themselves are
        // drawn by QToolTip.
        m_widget = new QWidget;
        m_widget->hide();
    }
    QWidget* Widget() override { return m_widget; }

    // The pointer goes into m_tools, so it is good only until a tool is added or removed.
    Tool* Find(HWND hwnd, UINT_PTR uId)
    {
        for (Tool& t : m_tools)
            if (t.info.hwnd == hwnd && t.info.uId == uId)
                return &t;
        return nullptr;
    }

    CString TextOf(Tool& t)
    {
        if (t.info.lpszText != LPSTR_TEXTCALLBACK)
            return t.text;
        // The owner gives the text when it is needed.
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        // Zeroed, so an owner that does not answer leaves szText empty, which eventFilter treats
        // as no tip.
        NMTTDISPINFO di{};
        di.hdr.hwndFrom = m_hWnd;
        di.hdr.idFrom = t.info.uId;
        di.hdr.code = TTN_GETDISPINFOA;
        di.uFlags = t.info.uFlags;
        di.lParam = t.info.lParam;
        HWND target = rec != nullptr && rec->owner != nullptr ? rec->owner : t.info.hwnd;
        ::SendMessage(::GetParent(t.info.hwnd) != nullptr && (t.info.uFlags & TTF_IDISHWND) ? ::GetParent(t.info.hwnd)
                                                                                            : target,
                      WM_NOTIFY, t.info.uId, reinterpret_cast<LPARAM>(&di));
        // The owner can answer in three ways: a string resource number in lpszText, a pointer to a
        // string there, or characters in szText with lpszText left null.
        if (di.lpszText != nullptr && di.lpszText != LPSTR_TEXTCALLBACK) {
            // A value that fits in 16 bits is a resource number: 200 means string 200 and must not
            // be read as an address.
            if (IS_INTRESOURCE(di.lpszText)) {
                CString s;
                s.LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(di.lpszText)));
                return s;
            }
            return CString(di.lpszText);
        }
        return CString(di.szText);
    }

    // Only tooltip events are of interest, and only while the control is active; the rest return
    // false and go on to the window as usual.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip || !m_active)
            return false;
        auto* he = static_cast<QHelpEvent*>(e);
        HWND h = QtHwndFromWidget(qobject_cast<QWidget*>(watched));
        for (Tool& t : m_tools) {
            // A whole-window tool is compared by handle. An area tool needs its window and a point
            // inside rect, both relative to that window; the right and bottom edges are outside,
            // so 0 to 10 accepts 9 but not 10.
            bool hit = (t.info.uFlags & TTF_IDISHWND)
                           ? reinterpret_cast<HWND>(t.info.uId) == h
                           : (t.info.hwnd == h && ::PtInRect(&t.info.rect, POINT{he->pos().x(), he->pos().y()}));
            if (hit) {
                CString text = TextOf(t);
                // An empty text does not end the search, so a later tool covering the same point
                // can still supply the tip.
                if (!text.IsEmpty()) {
                    // Turns Windows line ends into the single newline Qt expects.
                    QToolTip::showText(he->globalPos(), AfxToQString(text).replace("\r\n", "\n"));
                    return true;
                }
            }
        }
        // No tool had a text for this point, so a tip left from elsewhere is taken down.
        QToolTip::hideText();
        e->ignore();
        return true;
    }

    // Several tools may share a window: Qt moves a filter that is already installed instead of
    // adding it twice. A window without a record or client widget is not watched, so it must exist
    // when the tool is added.
    void Watch(HWND h)
    {
        if (WindowRecord* r = AfxFindWindowRecord(h))
            if (r->client != nullptr)
                r->client->installEventFilter(this);
    }

    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        // Only the messages that carry a TOOLINFO may read through this pointer; for others lParam
        // is a number or another structure.
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        switch (msg) {
            case TTM_ADDTOOL: {
                // A null text stays an empty string here, and such a tool shows no tip.
                Tool t{*ti, CString()};
                if (ti->lpszText != LPSTR_TEXTCALLBACK && ti->lpszText != nullptr) {
                    if (IS_INTRESOURCE(ti->lpszText))
                        t.text.LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(ti->lpszText)));
                    else
                        t.text = ti->lpszText;
                }
                m_tools.push_back(t);
                // The handle to watch is in uId for a whole-window tool and in hwnd for an area.
                Watch((ti->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti->uId) : ti->hwnd);
                result = TRUE;
                return true;
            }
            case TTM_DELTOOL:
                for (size_t i = 0; i < m_tools.size(); ++i)
                    if (m_tools[i].info.hwnd == ti->hwnd && m_tools[i].info.uId == ti->uId) {
                        m_tools.erase(m_tools.begin() + static_cast<long>(i));
                        // Erasing shifts the later entries, so the loop ends at once. Only the
                        // first match goes.
                        break;
                    }
                result = 0;
                return true;
            case TTM_NEWTOOLRECT:
                if (Tool* t = Find(ti->hwnd, ti->uId))
                    t->info.rect = ti->rect;
                result = 0;
                return true;
            case TTM_GETTOOLINFO:
            case TTM_GETTEXT: {
                Tool* t = Find(ti->hwnd, ti->uId);
                if (t == nullptr) {
                    result = FALSE;
                    return true;
                }
                if (msg == TTM_GETTOOLINFO) {
                    // Copying the stored record would overwrite the caller's buffer pointer, so it
                    // is kept and put back for the text copy below. A null buffer means the caller
                    // wants the record without the text.
                    LPTSTR buffer = ti->lpszText;
                    *ti = t->info;
                    ti->lpszText = buffer;
                }
                if (ti->lpszText != nullptr && ti->lpszText != LPSTR_TEXTCALLBACK)
                    std::strcpy(ti->lpszText, t->text);
                result = TRUE;
                return true;
            }
            case TTM_SETTOOLINFO:
            case TTM_UPDATETIPTEXT:
                // Both messages change the stored pointer and the text copy together, since TextOf
                // decides by the pointer and reads the copy. Passing LPSTR_TEXTCALLBACK thus
                // switches a tool to asking its owner. An unknown tool is left out silently.
                if (Tool* t = Find(ti->hwnd, ti->uId)) {
                    if (msg == TTM_SETTOOLINFO)
                        t->info = *ti;
                    else
                        t->info.lpszText = ti->lpszText;
                    t->text = ti->lpszText != nullptr && ti->lpszText != LPSTR_TEXTCALLBACK ? CString(ti->lpszText)
                                                                                            : CString();
                }
                result = 0;
                return true;
            case TTM_GETTOOLCOUNT: result = static_cast<LRESULT>(m_tools.size()); return true;
            case TTM_ACTIVATE:
                m_active = wParam != 0;
                result = 0;
                return true;
            case TTM_WINDOWFROMPOINT:
                // Here lParam points to a POINT in screen coordinates, not to a TOOLINFO.
                result = reinterpret_cast<LRESULT>(::WindowFromPoint(*reinterpret_cast<POINT*>(lParam)));
                return true;
            case TTM_POP:
                QToolTip::hideText();
                result = 0;
                return true;
            case TTM_SETDELAYTIME:
            case TTM_RELAYEVENT: result = 0; return true;
            case TTM_SETMAXTIPWIDTH: {
                int old = m_maxWidth;
                m_maxWidth = static_cast<int>(lParam);
                result = old;
                return true;
            }
            default: return false;
        }
    }

private:
    HWND m_hWnd;
    QWidget* m_widget;
    std::vector<Tool> m_tools;
    bool m_active = true;
    // The value returned as the old width until one is set.
    int m_maxWidth = -1;
};

} // namespace

// The names are compared in upper case, while the wrappers below pass lower case, so the caller
// has to convert the name first. Each object comes from new and no pointer to it is kept here.
ControlImpl* AfxCreateCommonControlImpl(const std::string& className, WindowRecord& rec)
{
    if (className == "TOOLBARWINDOW32")
        return AfxCreateToolBarImpl(rec);
    if (className == "SYSTABCONTROL32")
        return AfxCreateTabImpl(rec);
    if (className == "MSCTLS_PROGRESS32")
        return new ProgressImpl(rec);
    if (className == "MSCTLS_UPDOWN32")
        return new UpDownImpl(rec);
    if (className == "TOOLTIPS_CLASS32")
        return new ToolTipImpl(rec);
    if (className == "SYSTREEVIEW32")
        return AfxCreateTreeImpl(rec);
    if (className == "MSCTLS_STATUSBAR32")
        return AfxCreateStatusBarImpl(rec);
    // Plain windows, and classes the program registers itself.
    return nullptr;
}

// ---------------------------------------------------------------- wrappers
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    int r[2] = {0, 0};
    // Passing the array returns both limits as full ints; the LRESULT holds just one, chosen by
    // TRUE, and is not needed.
    SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(r));
    nLower = r[0];
    nUpper = r[1];
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // A popup is not a child, so the parent's handle makes that window the owner, which TextOf can
    // ask for texts. The size of zero does no harm because QToolTip does the drawing.
    BOOL ok = CWnd::CreateEx(0, "tooltips_class32", nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                             pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
    return ok;
}

// Every tool method that takes a window and an id builds its structure here, so that adding,
// changing and deleting arrive at the same hwnd and uId pair.
static TOOLINFO MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect, LPTSTR text)
{
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    ti.uId = nIDTool;
    ti.lpszText = text;
    // Id 0 means the whole window: for a button in a dialog, hwnd is the dialog and uId the
    // button's handle, and a rectangle is ignored. With id 5 the pair is the window itself and 5,
    // and without a rectangle the area is empty and matches no point.
    if (nIDTool == 0 && pWnd != nullptr) {
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.uId = reinterpret_cast<UINT_PTR>(pWnd->GetSafeHwnd());
        ti.hwnd = ::GetParent(pWnd->GetSafeHwnd());
    } else if (lpRect != nullptr) {
        ti.rect = *lpRect;
        ti.uFlags = TTF_SUBCLASS;
    }
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // The cast is needed because the member is not const; adding a tool only reads the string.
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool, lpRectTool, const_cast<LPTSTR>(lpszText));
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // This string ends with the function, which works because the message is answered before
    // SendMessage returns and the control keeps a copy.
    CString text;
    text.LoadString(nIDText);
    return AddTool(pWnd, text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool, nullptr, nullptr);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool, nullptr, const_cast<LPTSTR>(lpszText));
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Zeroed, so an unknown tool gives an empty string; so does one whose text comes from its
    // owner, as no copy is stored for it.
    char buf[1024] = {};
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool, nullptr, buf);
    SendMessage(TTM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(&ti));
    str = buf;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Overwrites whatever the caller had in toolInfo, lpszText included, so the record comes back
    // without its text.
    toolInfo = MakeToolInfo(pWnd, nIDTool, nullptr, nullptr);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    // Only rect is taken over from this structure. It matters for tools with an id of their own,
    // and a null lpRect leaves such a tool with an empty area.
    TOOLINFO ti = MakeToolInfo(pWnd, nIDTool, lpRect, nullptr);
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}
