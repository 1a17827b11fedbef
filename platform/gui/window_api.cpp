// The Win32 window functions over the table of live windows.
#include "platform/gui/context_help_mode.h"
#include "platform/gui/window_class.h"
#include "platform/gui/window_table_qt.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/icon_qt.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <vector>

// Input state defined elsewhere. GetKeyState combines the modifiers with what Qt reports, and
// GetCursorPos falls back on the last position.
extern Qt::KeyboardModifiers g_afxKeyModifiers;
extern Qt::MouseButtons g_afxMouseButtons;
extern QPoint g_afxLastCursorPos;

namespace {
// These handles can outlive their windows, so GetCapture, GetFocus and GetActiveWindow test them
// with IsWindow before giving them out.
HWND g_hWndCapture = nullptr;
HWND g_hWndFocus = nullptr;
HWND g_hWndActive = nullptr;
int g_nBeeps = 0;

// For a child this points at the parent's live list; for a top-level window the list is copied
// into tops, which the caller must keep alive as long as it uses the result.
const std::vector<HWND>* SiblingList(WindowRecord* rec, std::vector<HWND>& tops)
{
    if (WindowRecord* p = AfxFindWindowRecord(rec->parent))
        return &p->children;
    tops = AfxTopLevelWindows();
    return &tops;
}
} // namespace

// ---------------------------------------------------------------- messages
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // Of the messages sent, only data reaches another copy's window.
    if (rec == nullptr && Msg == WM_COPYDATA && AfxIsOtherInstanceWindow(hWnd))
        return AfxSendCopyDataToOtherInstance(hWnd, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    // An unknown handle, or a window without a procedure, answers 0, the same as a message nobody
    // handled.
    if (rec == nullptr || rec->wndProc == nullptr)
        return 0;
    // A direct call: the handler has finished, and may have destroyed the window, by the time this
    // returns.
    return rec->wndProc(hWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // Code that replaced a window procedure may hold null as the previous one; default handling
    // then stands in for it.
    if (lpPrevWndFunc == nullptr)
        return ::DefWindowProc(hWnd, Msg, wParam, lParam);
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

static void ApplyText(WindowRecord& rec)
{
    // Three places can show the text: the control draws its own, a top-level window has it as its
    // title, and any other window is repainted, since its drawing may use the text.
    if (rec.control != nullptr)
        rec.control->TextChanged(rec);
    else if (rec.parent == nullptr && rec.outer != nullptr)
        rec.outer->setWindowTitle(AfxToQString(rec.text));
    else if (rec.client != nullptr) {
        AfxClientInvalidated(rec, nullptr);
        rec.client->update();
    }
}

// Default handling runs in a fixed order: the context-help key, the help menu of a control, the
// control's own DefProc, then the general cases below. A step that takes the message ends the
// handling.
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return 0;
    if (AfxContextHelpKey(hWnd, Msg, wParam))
        return 0;
    // Offered before the message is left to Qt: the menu shown, nothing else is.
    if (Msg == WM_CONTEXTMENU && rec->control != nullptr && AfxOfferControlWhatsThisMenu(hWnd, lParam))
        return 0;
    bool fromQt = AfxMarkQtDefault(hWnd, Msg);
    if (rec->control != nullptr) {
        LRESULT result = 0;
        // The control may decline, and the message then gets the general treatment.
        if (rec->control->DefProc(*rec, Msg, wParam, lParam, result))
            return result;
    }
    switch (Msg) {
        case WM_NCCREATE: return TRUE;
        case WM_SETTEXT:
            // A null pointer clears the text.
            rec->text = lParam != 0 ? CString(reinterpret_cast<LPCTSTR>(lParam)) : CString();
            ApplyText(*rec);
            return TRUE;
        case WM_GETTEXT: {
            if (wParam == 0 || lParam == 0)
                return 0;
            auto* buf = reinterpret_cast<LPTSTR>(lParam);
            // One place is kept for the terminator: with a buffer of 5, "Window" is cut to "Wind"
            // and the answer is 4, which leaves out the terminator.
            int n = std::min<int>(rec->text.GetLength(), static_cast<int>(wParam) - 1);
            std::memcpy(buf, static_cast<LPCTSTR>(rec->text), static_cast<size_t>(n));
            buf[n] = '\0';
            return n;
        }
        case WM_GETTEXTLENGTH: return rec->text.GetLength();
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (rec->outer != nullptr)
                rec->outer->setFont(AfxQFontFromHfont(rec->font));
            // Told after the widget has its new font, so that a control measuring itself does so
            // with that font.
            if (rec->control != nullptr)
                rec->control->FontChanged(*rec);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(rec->font);
        // A window that wants to ask first must handle WM_CLOSE itself. The record must not be
        // used after this call.
        case WM_CLOSE: ::DestroyWindow(hWnd); return 0;
        case WM_SYSCHAR:
            // Alt and a letter that no control took: the letter of the top-level window's
            // menu. It is never typed.
            if (wParam > ' ')
                if (HWND top = ::GetAncestor(hWnd, GA_ROOT))
                    ::SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for the system, so they are
            // masked off before comparing: 0xF063 counts as 0xF060, SC_CLOSE.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                ::SendMessage(hWnd, WM_CLOSE, 0, 0);
            else if ((wParam & 0xFFF0) == SC_CONTEXTHELP)
                AfxRunContextHelpMode(hWnd);
            else if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0)
                AfxEnterMenuBar(*rec);
            else if ((wParam & 0xFFF0) == SC_KEYMENU)
                ::MessageBeep(0); // the menus' own letters open them before the letter comes here
            return 0;
        case WM_ERASEBKGND: {
            // With no device context there is nothing to draw on; 0 says that the background was
            // not erased.
            if (wParam == 0)
                return 0;
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            // This is the class name of dialogs, which have the face colour of buttons; other
            // windows get the window colour.
            bool dialog = rec->className == "#32770";
            HBRUSH br = ::GetSysColorBrush(dialog ? COLOR_BTNFACE : COLOR_WINDOW);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rc, br);
            return 1;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC hdc = reinterpret_cast<HDC>(wParam);
            // Edit fields and lists stand on the window colour, the other kinds on the button
            // face. Text background and returned brush use the same choice, so text leaves no
            // patches of another colour.
            bool window = Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX;
            if (hdc != nullptr) {
                ::SetTextColor(hdc, ::GetSysColor(COLOR_WINDOWTEXT));
                ::SetBkColor(hdc, ::GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
            }
            return reinterpret_cast<LRESULT>(::GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
        }
        case WM_CONTEXTMENU:
            if (rec->parent == nullptr && AfxOfferWhatsThisMenu(hWnd, lParam))
                return 0;
            [[fallthrough]];
        case WM_MOUSEWHEEL:
        case WM_HELP:
            // Unhandled messages climb to the parent. A control's wheel or context-menu message
            // marked by fromQt stops here, while WM_HELP climbs in either case.
            if (rec->parent != nullptr && (rec->control == nullptr || !fromQt || Msg == WM_HELP))
                return ::SendMessage(rec->parent, Msg, wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            // Parents are asked before the arrow is set. As each of them does the same, the
            // outermost window decides first, and TRUE from any of them ends the matter.
            if (rec->parent != nullptr && ::SendMessage(rec->parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
            // Skipped for a control when fromQt is set, so the arrow does not replace the cursor
            // its widget shows, such as the text cursor of an edit field.
            if (!fromQt || rec->control == nullptr)
                ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            return FALSE;
        case WM_SETREDRAW:
            rec->redraw = wParam != 0;
            if (rec->outer != nullptr)
                rec->outer->setUpdatesEnabled(wParam != 0);
            return 0;
        case WM_SETICON: {
            // Read before the slot is overwritten, because the answer to WM_SETICON is the
            // previous icon.
            HICON old = wParam == ICON_BIG ? rec->iconBig : rec->iconSmall;
            (wParam == ICON_BIG ? rec->iconBig : rec->iconSmall) = reinterpret_cast<HICON>(lParam);
            // The title bar shows the window's own icon, the large one when it has
            // both; without either, the program's (Qt keeps a null icon as the window's).
            if (rec->outer != nullptr && rec->outer->isWindow()) {
                const QIcon own = AfxIconQIcon(rec->iconBig != nullptr ? rec->iconBig : rec->iconSmall);
                rec->outer->setWindowIcon(own.isNull() ? QApplication::windowIcon() : own);
            }
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? rec->iconBig : rec->iconSmall);
        // The default agrees to the session ending; a window with unsaved work must handle this
        // message to object.
        case WM_QUERYENDSESSION: return TRUE;
        case WM_MOUSEACTIVATE: return 1; // MA_ACTIVATE
        case WM_NCHITTEST: return HTCLIENT;
        case WM_NCACTIVATE: return TRUE;
        default: return 0;
    }
}

// Equal strings get equal numbers for the life of the process: the first name gets 0xC000, the
// second 0xC001. The number depends on the order of registration, so it means nothing to another
// process. A null name counts as the empty one.
UINT RegisterWindowMessage(LPCTSTR lpString)
{
    static std::vector<std::string> names;
    std::string s = lpString != nullptr ? lpString : "";
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s)
            return static_cast<UINT>(0xC000 + i);
    names.push_back(s);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

// ---------------------------------------------------------------- windows
BOOL IsWindow(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // Handlers run while a window is being destroyed, and one of them may ask for its destruction
    // again; the flag turns that second call away.
    if (rec == nullptr || rec->destroying)
        return FALSE;
    AfxDestroyWindowImpl(hWnd);
    return TRUE;
}

// A child answers its parent and a popup its owner; other top-level windows answer null even when
// they have an owner.
HWND GetParent(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return nullptr;
    if (rec->style & WS_CHILD)
        return rec->parent;
    return (rec->style & WS_POPUP) ? rec->owner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    WindowRecord* rec = AfxFindWindowRecord(hWndChild);
    WindowRecord* np = AfxFindWindowRecord(hWndNewParent);
    // Works for child windows going to an existing parent; a null new parent is refused.
    if (rec == nullptr || !(rec->style & WS_CHILD) || np == nullptr)
        return nullptr;
    HWND old = rec->parent;
    // Taken out of the old list before it joins the new one, so that the window is in one list at
    // a time, even when both parents are the same.
    if (WindowRecord* op = AfxFindWindowRecord(old))
        op->children.erase(std::remove(op->children.begin(), op->children.end(), hWndChild), op->children.end());
    rec->parent = hWndNewParent;
    np->children.push_back(hWndChild);
    // Qt hides a widget and resets its position when its parent changes, so visibility and
    // geometry are read first and put back afterwards. Visibility is asked relative to the parent,
    // so a hidden parent does not count against the child.
    bool visible = rec->outer->isVisibleTo(rec->outer->parentWidget());
    QRect g = rec->outer->geometry();
    rec->outer->setParent(np->client);
    rec->outer->setGeometry(g);
    rec->outer->setVisible(visible);
    return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return nullptr;
    // Children are kept in Z order with the topmost first, so the front one is the answer.
    if (uCmd == GW_CHILD)
        return rec->children.empty() ? nullptr : rec->children.front();
    if (uCmd == GW_OWNER)
        return (rec->style & WS_CHILD) ? nullptr : rec->owner;
    if (uCmd == GW_ENABLEDPOPUP)
        return nullptr;
    // Must stay in scope while sib is used, since sib points to it for a top-level window.
    std::vector<HWND> tops;
    const std::vector<HWND>* sib = SiblingList(rec, tops);
    auto it = std::find(sib->begin(), sib->end(), hWnd);
    if (it == sib->end())
        return nullptr;
    // With siblings A, B, C, next of A is B, and previous of A and next of C are null.
    switch (uCmd) {
        case GW_HWNDFIRST: return sib->front();
        case GW_HWNDLAST: return sib->back();
        case GW_HWNDNEXT: return (it + 1) == sib->end() ? nullptr : *(it + 1);
        case GW_HWNDPREV: return it == sib->begin() ? nullptr : *(it - 1);
        default: return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd) { return hWnd == nullptr ? nullptr : ::GetWindow(hWnd, GW_CHILD); }

HWND GetAncestor(HWND hWnd, UINT gaFlags)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return nullptr;
    // Unlike GetParent, this does not answer the owner of a popup: a top-level window has null
    // here.
    if (gaFlags == GA_PARENT)
        return rec->parent;
    HWND h = hWnd;
    // Climbs parents until a window has none, which is the root. For a button in a dialog owned by
    // the main window this stops at the dialog.
    while (WindowRecord* r = AfxFindWindowRecord(h)) {
        if (r->parent == nullptr)
            break;
        h = r->parent;
    }
    // Goes on from the root along the owners; in the same example it ends at the main window.
    if (gaFlags == GA_ROOTOWNER) {
        while (WindowRecord* r = AfxFindWindowRecord(h)) {
            if (r->owner == nullptr)
                break;
            h = r->owner;
        }
    }
    return h;
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    // Follows parents to any depth but not owners, so a dialog is no child of the window that owns
    // it. A window is not its own child either.
    for (WindowRecord* r = AfxFindWindowRecord(hWnd); r != nullptr && r->parent != nullptr;
         r = AfxFindWindowRecord(r->parent)) {
        if (r->parent == hWndParent)
            return TRUE;
    }
    return FALSE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    WindowRecord* rec = AfxFindWindowRecord(hDlg);
    if (rec == nullptr)
        return nullptr;
    // Looks at direct children in Z order, not deeper. If two share an id, the one nearer the top
    // is found.
    for (HWND c : rec->children) {
        WindowRecord* cr = AfxFindWindowRecord(c);
        if (cr != nullptr && static_cast<int>(cr->id) == nIDDlgItem)
            return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // Answers 0 for a top-level window, whatever its id field holds.
    return rec != nullptr && (rec->style & WS_CHILD) ? static_cast<int>(rec->id) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return 0;
    switch (nIndex) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(rec->wndProc);
        case GWLP_ID: return static_cast<LONG_PTR>(rec->id);
        // Passing through the signed LONG extends the top bit, so a style with WS_POPUP
        // (0x80000000) comes back negative, just as GetWindowLong gives it.
        case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(rec->style));
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(rec->exStyle));
        case GWLP_USERDATA: return rec->userData;
        default: return 0;
    }
}

void AfxApplyStyle(WindowRecord& rec, DWORD oldStyle);

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return 0;
    // Read before the change, because the previous value is the answer. An index the getter does
    // not know gives 0 and changes nothing.
    LONG_PTR old = ::GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex) {
        case GWLP_WNDPROC: rec->wndProc = reinterpret_cast<WNDPROC>(dwNewLong); break;
        case GWLP_ID: rec->id = static_cast<UINT>(dwNewLong); break;
        case GWL_STYLE: {
            DWORD oldStyle = rec->style;
            // Stored before AfxApplyStyle runs, which compares the record's new style with the old
            // one passed in.
            rec->style = static_cast<DWORD>(dwNewLong);
            AfxApplyStyle(*rec, oldStyle);
            break;
        }
        case GWL_EXSTYLE: rec->exStyle = static_cast<DWORD>(dwNewLong); break;
        case GWLP_USERDATA: rec->userData = dwNewLong; break;
        default: break;
    }
    return old;
}

// Keeps the low 32 bits, so a pointer such as the window procedure must be read with
// GetWindowLongPtr where pointers are wider.
LONG GetWindowLong(HWND hWnd, int nIndex) { return static_cast<LONG>(::GetWindowLongPtr(hWnd, nIndex)); }
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    // Styles are bit patterns and are widened without a sign, so 0x80000000 stays that value.
    // Other values keep their sign, so an id of -1 stays -1.
    LONG_PTR v = (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))
                                                                : static_cast<LONG_PTR>(dwNewLong);
    return static_cast<LONG>(::SetWindowLongPtr(hWnd, nIndex, v));
}

void AfxApplyStyle(WindowRecord& rec, DWORD oldStyle)
{
    // Holds just the bits that differ, so setting the same style again touches none of the
    // bit-driven parts below.
    DWORD changed = oldStyle ^ rec.style;
    if (changed & WS_DISABLED)
        AfxApplyEnabledState(rec);
    if (changed & WS_VISIBLE)
        rec.outer->setVisible((rec.style & WS_VISIBLE) != 0);
    // Caption and border affect how a top-level window is placed, so its present geometry is
    // applied again under the new style.
    if ((changed & (WS_CAPTION | WS_THICKFRAME)) && !(rec.style & WS_CHILD))
        AfxSetWindowGeometry(rec, rec.outer->geometry());
    // Scroll bars are parts of the frame for windows that are not controls; showing or hiding one
    // changes the client area, hence the new layout.
    if (rec.control == nullptr && (changed & (WS_HSCROLL | WS_VSCROLL))) {
        rec.scroll[SB_HORZ].visible = (rec.style & WS_HSCROLL) != 0;
        rec.scroll[SB_VERT].visible = (rec.style & WS_VSCROLL) != 0;
        AfxLayoutFrameParts(rec);
    }
    // With a tab stop the window takes the focus from Tab and from clicks, without one from clicks
    // alone.
    if (changed & WS_TABSTOP && rec.control == nullptr && (rec.style & WS_CHILD))
        rec.client->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Told of every style call, changed bits or not, since many style bits have a meaning of their
    // own to each kind of control.
    if (rec.control != nullptr)
        rec.control->StyleChanged(rec);
}

int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpClassName == nullptr || nMaxCount <= 0)
        return 0;
    static const struct {
        const char* upper;
        const char* name;
    } kNames[] = {
        {"BUTTON", "Button"},
        {"EDIT", "Edit"},
        {"STATIC", "Static"},
        {"LISTBOX", "ListBox"},
        {"COMBOBOX", "ComboBox"},
        {"SCROLLBAR", "ScrollBar"},
        {"MSCTLS_UPDOWN32", "msctls_updown32"},
        {"MSCTLS_PROGRESS32", "msctls_progress32"},
        {"SYSTABCONTROL32", "SysTabControl32"},
        {"SYSTREEVIEW32", "SysTreeView32"},
        {"TOOLTIPS_CLASS32", "tooltips_class32"},
        {"TOOLBARWINDOW32", "ToolbarWindow32"},
        {"MSCTLS_STATUSBAR32", "msctls_statusbar32"},
    };
    // The known controls are translated from their upper-case spelling to the one Windows reports;
    // any other class name is given as stored.
    std::string name = rec->className;
    for (const auto& n : kNames)
        if (name == n.upper)
            name = n.name;
    // With room for 4 characters "Button" becomes "But" and the answer is 3, as the terminator
    // takes the last place.
    int len = std::min<int>(static_cast<int>(name.size()), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), static_cast<size_t>(len));
    lpClassName[len] = '\0';
    return len;
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    WindowRecord* rec = AfxFindWindowRecord(hWndParent);
    if (rec == nullptr)
        return FALSE;
    // A copy, because the callback may create or destroy children and so change the list during
    // the walk.
    std::vector<HWND> kids = rec->children;
    for (HWND c : kids) {
        // An earlier callback may have destroyed this child.
        if (!::IsWindow(c))
            continue;
        if (!lpEnumFunc(c, lParam))
            return FALSE;
        // FALSE from the inner call can also mean that the callback destroyed c, or that there was
        // nothing left to visit. It is passed on as a stop only if c still exists and has
        // children.
        if (!::EnumChildWindows(c, lpEnumFunc, lParam) && ::IsWindow(c) && !AfxFindWindowRecord(c)->children.empty())
            return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    // Windows that an earlier callback destroyed are passed over. FALSE from the callback ends the
    // walk and becomes the result.
    for (HWND h : AfxTopLevelWindows())
        if (::IsWindow(h) && !lpEnumFunc(h, lParam))
            return FALSE;
    return TRUE;
}

HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName)
{
    for (HWND h : AfxTopLevelWindows()) {
        WindowRecord* rec = AfxFindWindowRecord(h);
        if (rec == nullptr)
            continue;
        // A null title or class matches any window. Titles must match exactly; class names are
        // compared without regard to case.
        if (lpWindowName != nullptr && rec->text != lpWindowName)
            continue;
        if (lpClassName != nullptr) {
            char buf[64];
            ::GetClassName(h, buf, sizeof buf);
            // Both the reported and the stored name are tried; the stored one also covers names
            // too long for the buffer.
            if (strcasecmp(buf, lpClassName) != 0 && strcasecmp(rec->className.c_str(), lpClassName) != 0)
                continue;
        }
        return h;
    }
    // A window of another copy of the program (single instance).
    return lpClassName != nullptr && lpWindowName == nullptr ? AfxFindWindowOfOtherInstance(lpClassName) : nullptr;
}

namespace {

// The main window, when it is shown.
HWND ShownMainWindow()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND main = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
    return main != nullptr && ::IsWindowVisible(main) ? main : nullptr;
}

// The window that takes the activation when the top-level window hGoing goes: its owner
// when it is shown, else the main window.
HWND NextActiveWindow(HWND hGoing)
{
    WindowRecord* rec = AfxFindWindowRecord(hGoing);
    // The owner may be a control inside another window, so its root is taken: just a top-level
    // window can be active.
    HWND owner = rec != nullptr ? ::GetAncestor(rec->owner, GA_ROOT) : nullptr;
    if (owner != nullptr && owner != hGoing && ::IsWindowVisible(owner))
        return owner;
    HWND main = ShownMainWindow();
    // When the main window itself is going there is nothing left to activate, and the answer is
    // null.
    return main != hGoing ? main : nullptr;
}

// A window that is not shown is never the active one. Qt can make it so late: a window
// asked to come to the top before the window system has shown it is activated when the
// window system answers, even if it was hidden or destroyed meanwhile (a progress window
// over work done between two messages); the keys would then go to a window no one sees.
// The activation goes back to the window that has it here (its owner when that one is
// hidden too), else to the main window.
void WatchActivation()
{
    static bool watching = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // With no Qt application yet the flag stays unset, so a later ShowWindow tries again. Once
    // connected, further calls do nothing and the handler is not doubled.
    if (watching || app == nullptr)
        return;
    watching = true;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* window) {
        // Qt's own pop-ups (a drop-down list, a completer's list) keep Qt's ways.
        if (window == nullptr || window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
            return;
        // If the recorded active window is gone, the main window takes over; if it is hidden, its
        // owner or else the main window; if it is shown, it gets the activation back.
        HWND target = !::IsWindow(g_hWndActive)          ? ShownMainWindow()
                      : !::IsWindowVisible(g_hWndActive) ? NextActiveWindow(g_hWndActive)
                                                         : g_hWndActive;
        WindowRecord* rec = AfxFindWindowRecord(target);
        // Nothing to do when no window can take over or the target is the very window Qt just
        // activated; activating that one again would not help.
        if (rec == nullptr || rec->outer == nullptr || rec->outer->windowHandle() == window)
            return;
        g_hWndActive = target;
        rec->outer->activateWindow();
    });
}

} // namespace

void AfxPassActivationOn(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // Child windows have no activation of their own to pass on.
    if (rec == nullptr || rec->parent != nullptr || rec->outer == nullptr)
        return;
    // Qt and the record here can disagree for a while, so either one naming this window is enough
    // to go on.
    const bool activeInQt = QApplication::activeWindow() == rec->outer;
    if (g_hWndActive != hWnd && !activeInQt)
        return;
    HWND next = NextActiveWindow(hWnd);
    // Stored even when null, so that the record does not go on naming a window that is leaving.
    g_hWndActive = next;
    // A disabled owner (a modal window's, enabled again as that window ends) is activated
    // by the code that enables it.
    if (activeInQt && next != nullptr && ::IsWindowEnabled(next))
        AfxFindWindowRecord(next)->outer->activateWindow();
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return AfxIsOtherInstanceWindow(hWnd) && nCmdShow != SW_HIDE ? AfxSendToOtherInstance(hWnd, "restore") : FALSE;
    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    BOOL wasVisible = (rec->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = nCmdShow != SW_HIDE;
    if (show != static_cast<bool>(wasVisible))
        ::SendMessage(hWnd, WM_SHOWWINDOW, show, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, and rec would then point to a freed
    // record.
    if (!::IsWindow(hWnd))
        return wasVisible;
    // Done before the widget is hidden, while Qt can still report it as the active window.
    if (rec->parent == nullptr) {
        if (show)
            WatchActivation();
        else if (wasVisible)
            AfxPassActivationOn(hWnd);
    }
    // The style is the record that IsWindowVisible and the next ShowWindow read, so it is kept in
    // step with the widget whichever command is used.
    if (show)
        rec->style |= WS_VISIBLE;
    else
        rec->style &= ~WS_VISIBLE;
    if (show && rec->parent == nullptr)
        AfxApplyTrackSizes(*rec); // the window's handlers have set it up by now
    switch (nCmdShow) {
        case SW_HIDE: rec->outer->hide(); break;
        case SW_SHOWMAXIMIZED: rec->outer->showMaximized(); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE: rec->outer->showMinimized(); break;
        case SW_RESTORE: rec->outer->showNormal(); break;
        default: rec->outer->show(); break;
    }
    if (show && rec->parent == nullptr && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
        nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_MINIMIZE) {
        // Reached just by the commands that activate; the ones that show without activating, and
        // minimising, leave the active window alone.
        g_hWndActive = hWnd;
        // Shown this way a window is activated, as on Windows: the keys go to it at once.
        if (!(rec->style & WS_DISABLED))
            rec->outer->activateWindow();
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hWnd)
{
    // A window counts as visible only if it and all its parents have the style. Owners do not
    // matter, and an unknown handle gives FALSE.
    for (WindowRecord* r = AfxFindWindowRecord(hWnd); r != nullptr; r = AfxFindWindowRecord(r->parent)) {
        if (!(r->style & WS_VISIBLE))
            return FALSE;
        if (r->parent == nullptr)
            return TRUE;
    }
    return FALSE;
}

namespace {

// Input meant for a disabled top-level window goes nowhere, as on Windows. The window is
// not disabled in Qt: Windows leaves its controls as they were drawn, where Qt would grey
// them all (the window behind every message box and dialog). A window of Qt's own (the
// common file dialog) owned by a disabled window is a window of its own, and takes its
// input as a dialog over a disabled owner does.
class DisabledWindowInputFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ContextMenu:
            case QEvent::Drop: break;
            // Painting, timers, mouse moves and the rest still reach the window, so it goes on
            // drawing itself while disabled.
            default: return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // Other objects, such as the native window below a widget, are let through; the event is
        // judged when it reaches a widget.
        if (widget == nullptr)
            return false;
        QWidget* window = widget->window();
        const WindowRecord* top = AfxFindWindowRecord(QtHwndFromWidget(window));
        // Answering true swallows the event. The comparison with the widget lets input through
        // when the handle found belongs to another widget, as for a dialog of Qt's own. The style
        // is read for each event, so enabling the window takes effect at once.
        return top != nullptr && top->outer == window && !(top->style & WS_CHILD) && (top->style & WS_DISABLED) != 0;
    }
};

} // namespace

void AfxApplyEnabledState(WindowRecord& rec)
{
    const bool enabled = !(rec.style & WS_DISABLED);
    if (rec.style & WS_CHILD) {
        // For a child Qt's own disabled state is wanted: the control is drawn grey and takes no
        // input.
        rec.outer->setEnabled(enabled);
        return;
    }
    // One filter serves all top-level windows and is made the first time one is disabled. It stays
    // installed, and enabling needs no step here because the filter reads the style itself.
    static DisabledWindowInputFilter* filter = nullptr;
    if (!enabled && filter == nullptr && QCoreApplication::instance() != nullptr) {
        filter = new DisabledWindowInputFilter;
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    BOOL wasDisabled = (rec->style & WS_DISABLED) ? TRUE : FALSE;
    // No change of state: nothing is applied and no WM_ENABLE is sent.
    if (static_cast<bool>(bEnable) == !wasDisabled)
        return wasDisabled;
    const bool topLevel = !(rec->style & WS_CHILD);
    // Asked before the style changes, because GetFocus passes over a focus widget inside a
    // disabled top-level window.
    HWND focus = ::GetFocus();
    // Remembers the focused control for when the window is enabled again; null if the focus was
    // somewhere else.
    if (!bEnable && topLevel)
        rec->focusBeforeDisabled = focus != nullptr && ::IsChild(hWnd, focus) ? focus : nullptr;
    if (bEnable)
        rec->style &= ~WS_DISABLED;
    else
        rec->style |= WS_DISABLED;
    AfxApplyEnabledState(*rec);
    // A window that has just been disabled must not stay recorded as holding the focus.
    if (!bEnable && focus == hWnd)
        g_hWndFocus = nullptr;
    // As the dialog manager does when its window is active again: the focus goes back to
    // the control that had it (Qt moved it away when the window was disabled).
    HWND saved = rec->focusBeforeDisabled;
    if (bEnable && topLevel && saved != nullptr) {
        // Used once; the next disabling records a new one.
        rec->focusBeforeDisabled = nullptr;
        // While the window was disabled the control may have been destroyed, moved elsewhere,
        // hidden or disabled; the focus is then left where it is.
        WindowRecord* control = ::IsChild(hWnd, saved) ? AfxFindWindowRecord(saved) : nullptr;
        if (control != nullptr && control->client != nullptr && ::IsWindowVisible(saved) && ::IsWindowEnabled(saved)) {
            g_hWndFocus = saved;
            control->client->setFocus(Qt::OtherFocusReason);
        }
    }
    ::SendMessage(hWnd, WM_ENABLE, bEnable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // Looks at the window's own style alone; a control in a disabled dialog still counts as
    // enabled here.
    return rec != nullptr && !(rec->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr && rec->outer->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr && rec->outer->isMaximized() ? TRUE : FALSE;
}

HWND SetFocus(HWND hWnd)
{
    HWND old = ::GetFocus();
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    // An unknown or null handle leaves the focus where it is.
    if (rec == nullptr)
        return old;
    // A disabled window, or one inside a disabled window, cannot take the focus: a
    // window behind a modal dialog never takes the keys (and the activation) from it.
    for (HWND h = hWnd; h != nullptr; h = ::GetParent(h)) {
        if (!::IsWindowEnabled(h))
            return nullptr;
        // Stops at the first window that is not a child. GetParent would go on to the owner, and a
        // dialog over a disabled owner must still be able to take the focus.
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    // Recorded before Qt is asked, so that handlers called while the focus moves already read the
    // new window from the record.
    g_hWndFocus = hWnd;
    HWND top = ::GetAncestor(hWnd, GA_ROOT);
    if (top != nullptr)
        g_hWndActive = top;
    if (rec->client != nullptr) {
        // A window not yet shown is not activated; the focus is still set on its widget, and Qt
        // applies it when the window becomes active.
        if (rec->client->window() != nullptr && rec->client->window()->isVisible())
            rec->client->window()->activateWindow();
        rec->client->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

// Whether a window's top-level window is disabled: a modal window runs over it, and it
// has neither the focus nor the activation, whatever Qt still reports for it.
static bool InDisabledTopLevel(HWND hWnd)
{
    HWND top = ::GetAncestor(hWnd, GA_ROOT);
    return top != nullptr && !::IsWindowEnabled(top);
}

HWND GetFocus()
{
    // Qt's focus widget counts first. The recorded handle answers when Qt names none, when the
    // widget belongs to no known window, or when a modal window runs over it.
    QWidget* w = QApplication::focusWidget();
    if (w != nullptr) {
        HWND h = QtHwndFromWidget(w);
        if (h != nullptr && !InDisabledTopLevel(h))
            return h;
    }
    return ::IsWindow(g_hWndFocus) ? g_hWndFocus : nullptr;
}

// Changes the record alone; Qt's focus is not moved.
void AfxNoteFocus(HWND hWnd) { g_hWndFocus = hWnd; }

HWND SetCapture(HWND hWnd)
{
    HWND old = g_hWndCapture;
    // An unknown handle leaves the present capture in place.
    if (WindowRecord* rec = AfxFindWindowRecord(hWnd)) {
        g_hWndCapture = hWnd;
        // Qt lets just a visible widget grab the mouse; for a hidden one the capture is recorded
        // and nothing more.
        if (rec->client != nullptr && rec->client->isVisible())
            rec->client->grabMouse();
    }
    return old;
}

HWND GetCapture() { return ::IsWindow(g_hWndCapture) ? g_hWndCapture : nullptr; }

BOOL ReleaseCapture()
{
    HWND old = g_hWndCapture;
    // Cleared before the message is sent, so that its handler sees no capture and may call this
    // function again without sending the message a second time.
    g_hWndCapture = nullptr;
    if (WindowRecord* rec = AfxFindWindowRecord(old)) {
        if (rec->client != nullptr)
            rec->client->releaseMouse();
        ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetActiveWindow()
{
    // Same order as GetFocus: Qt's answer first, unless that window is disabled, then the recorded
    // one.
    QWidget* w = QApplication::activeWindow();
    if (w != nullptr) {
        HWND h = QtHwndFromWidget(w);
        if (h != nullptr && !InDisabledTopLevel(h))
            return h;
    }
    return ::IsWindow(g_hWndActive) ? g_hWndActive : nullptr;
}

HWND SetActiveWindow(HWND hWnd)
{
    HWND old = ::GetActiveWindow();
    // Any window inside a top-level one may be passed; its root is activated. An unknown handle
    // changes nothing.
    if (WindowRecord* rec = AfxFindWindowRecord(::GetAncestor(hWnd, GA_ROOT))) {
        g_hWndActive = rec->hwnd;
        // The active window asked again stays as it is: asked once more while it takes the
        // focus (as it does when activated), it would take the activation back from a
        // window opened over it meanwhile (the Save box a modal dialog opens).
        if (QApplication::activeWindow() != rec->outer)
            rec->outer->activateWindow();
    }
    return old;
}

HWND GetForegroundWindow() { return ::GetActiveWindow(); }
BOOL SetForegroundWindow(HWND hWnd)
{
    if (AfxIsOtherInstanceWindow(hWnd))
        return AfxSendToOtherInstance(hWnd, "foreground");
    ::SetActiveWindow(hWnd);
    return ::IsWindow(hWnd);
}

BOOL BringWindowToTop(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    return ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL FlashWindow(HWND hWnd, BOOL) { return ::IsWindow(hWnd); }

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString)
{
    // Goes through the window procedure, so that a window handling WM_SETTEXT itself sees the
    // change.
    return static_cast<BOOL>(::SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount)
{
    if (lpString == nullptr || nMaxCount <= 0)
        return 0;
    // Leaves a valid empty string in the buffer if nothing answers the message.
    lpString[0] = '\0';
    return static_cast<int>(
        ::SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd) { return static_cast<int>(::SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

// ---------------------------------------------------------------- geometry
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return ::SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// The Tab key follows the Z order of a window's children, as in dialogs
// (the program places controls made at run time in the tab order this way).
static void FollowZOrderWithTabs(const WindowRecord& parent)
{
    QWidget* prev = nullptr;
    for (HWND c : parent.children) {
        WindowRecord* cr = AfxFindWindowRecord(c);
        // Windows of their own are left out, because Qt's tab order works between widgets of the
        // same window.
        if (cr == nullptr || cr->outer == nullptr || cr->outer->isWindow())
            continue;
        if (prev != nullptr)
            QWidget::setTabOrder(prev, cr->outer);
        prev = cr->outer;
    }
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    // Rectangles are the widget's geometry for every window: for top-level
    // windows that leaves out the frame the window system adds around it
    // (which Qt's move() and pos() include), so that a rectangle set is the
    // rectangle read back and saved positions never drift.
    QRect g = rec->outer->geometry();
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    // The parts that are not to change are filled with the present values, so the handlers below
    // read a complete rectangle.
    if (uFlags & SWP_NOMOVE) {
        wp.x = g.x();
        wp.y = g.y();
    }
    if (uFlags & SWP_NOSIZE) {
        wp.cx = g.width();
        wp.cy = g.height();
    }
    ::SendMessage(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    // The handler may have destroyed the window. It may also have changed wp, which is why wp and
    // not the arguments is used from here on.
    if (!::IsWindow(hWnd))
        return FALSE;
    if (!(uFlags & SWP_NOMOVE) || !(uFlags & SWP_NOSIZE)) {
        // A control may set its own height, so it is asked before the rectangle is made.
        if (rec->control != nullptr)
            rec->control->AdjustHeight(wp.cy);
        // Negative sizes become 0.
        QRect want(wp.x, wp.y, std::max(0, wp.cx), std::max(0, wp.cy));
        if (want != g)
            AfxSetWindowGeometry(*rec, want);
    }
    if (!(uFlags & SWP_NOZORDER)) {
        std::vector<HWND> tops;
        WindowRecord* p = AfxFindWindowRecord(rec->parent);
        if (p != nullptr) {
            // The front of the list is the top of the Z order. The window is taken out first, so
            // that inserting it again cannot list it twice.
            auto& list = p->children;
            list.erase(std::remove(list.begin(), list.end(), hWnd), list.end());
            if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST) {
                list.insert(list.begin(), hWnd);
                rec->outer->raise();
            } else if (hWndInsertAfter == HWND_BOTTOM || hWndInsertAfter == HWND_NOTOPMOST) {
                list.push_back(hWnd);
                rec->outer->lower();
            } else {
                auto it = std::find(list.begin(), list.end(), hWndInsertAfter);
                // Goes directly below the given sibling: moving C after A turns A, B, C into A, C,
                // B. If the given window is no sibling, it goes to the end.
                list.insert(it == list.end() ? list.end() : it + 1, hWnd);
                if (WindowRecord* a = AfxFindWindowRecord(hWndInsertAfter))
                    rec->outer->stackUnder(a->outer);
            }
            // The Z order has just changed, and Tab has to follow it.
            FollowZOrderWithTabs(*p);
        } else if ((hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST) && rec->outer->isVisible()) {
            // A top-level window has no sibling list to reorder; bringing it to the top means
            // activating it, if it is shown.
            rec->outer->activateWindow();
        }
    }
    // Shows the window without activating it, so placing and showing a window in one call does not
    // take the keys from another.
    if (uFlags & SWP_SHOWWINDOW)
        ::ShowWindow(hWnd, SW_SHOWNA);
    if (uFlags & SWP_HIDEWINDOW)
        ::ShowWindow(hWnd, SW_HIDE);
    if (uFlags & SWP_FRAMECHANGED) {
        // The style or frame was changed beforehand, so the parts around the client area, and the
        // size limits of a top-level window, are worked out again.
        if (rec->control == nullptr)
            AfxLayoutFrameParts(*rec);
        if (rec->parent == nullptr)
            AfxApplyTrackSizes(*rec);
    }
    ::SendMessage(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

static QPoint ScreenOrigin(QWidget* w) { return w->mapToGlobal(QPoint(0, 0)); }

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpRect == nullptr)
        return FALSE;
    QPoint o = ScreenOrigin(rec->outer);
    QSize s = rec->outer->size();
    *lpRect = RECT{o.x(), o.y(), o.x() + s.width(), o.y() + s.height()};
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpRect == nullptr)
        return FALSE;
    QSize s = rec->client->size();
    *lpRect = RECT{0, 0, s.width(), s.height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpPoint == nullptr)
        return FALSE;
    QPoint o = ScreenOrigin(rec->client);
    lpPoint->x += o.x();
    lpPoint->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpPoint == nullptr)
        return FALSE;
    QPoint o = ScreenOrigin(rec->client);
    lpPoint->x -= o.x();
    lpPoint->y -= o.y();
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    // A null or unknown handle leaves its origin at (0, 0), which stands for screen coordinates.
    QPoint from(0, 0), to(0, 0);
    if (WindowRecord* r = AfxFindWindowRecord(hWndFrom))
        from = ScreenOrigin(r->client);
    if (WindowRecord* r = AfxFindWindowRecord(hWndTo))
        to = ScreenOrigin(r->client);
    // With the first client area at (100, 50) and the second at (30, 20) the shift is (70, 30), so
    // the point (5, 5) becomes (75, 35).
    int dx = from.x() - to.x(), dy = from.y() - to.y();
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // The horizontal shift is in the low word and the vertical one in the high word.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags)
{
    WindowRecord* rec = AfxFindWindowRecord(hwnd);
    if (rec == nullptr)
        return nullptr;
    QSize s = rec->client->size();
    // The right and bottom edges lie outside: in an area 100 wide, x may be 0 to 99.
    if (pt.x < 0 || pt.y < 0 || pt.x >= s.width() || pt.y >= s.height())
        return nullptr;
    // Runs from the top of the Z order, so where children overlap the upper one is found.
    // Grandchildren are not searched.
    for (HWND c : rec->children) {
        WindowRecord* cr = AfxFindWindowRecord(c);
        if (cr == nullptr)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(cr->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (cr->style & WS_DISABLED))
            continue;
        if (cr->outer->geometry().contains(QPoint(pt.x, pt.y)))
            return c;
    }
    // Inside the window but on none of its children.
    return hwnd;
}

HWND WindowFromPoint(POINT Point)
{
    QWidget* w = QApplication::widgetAt(QPoint(Point.x, Point.y));
    return w != nullptr ? QtHwndFromWidget(w) : nullptr;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpwndpl == nullptr)
        return FALSE;
    lpwndpl->flags = 0;
    // Maximised and minimised come first, since the visible style is set in those states too.
    lpwndpl->showCmd = rec->outer->isMaximized()   ? SW_SHOWMAXIMIZED
                       : rec->outer->isMinimized() ? SW_SHOWMINIMIZED
                                                   : ((rec->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE);
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    // For a maximised or minimised window this is the place it returns to when restored, which is
    // what should be saved.
    QRect g = rec->outer->isWindow() ? rec->outer->normalGeometry() : rec->outer->geometry();
    // Qt may have no normal place yet, and the present one is used instead.
    if (!g.isValid())
        g = rec->outer->geometry();
    // Built from left plus width because QRect's own right edge is one less than that.
    lpwndpl->rcNormalPosition = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || lpwndpl == nullptr)
        return FALSE;
    // The normal place is set before the show state, so that a window shown maximised has it to
    // return to.
    const RECT& r = lpwndpl->rcNormalPosition;
    ::MoveWindow(hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    if (rec->parent == nullptr && rec->outer->isWindow()) {
        // Its frame stays on the work area with it, when the window system has drawn it.
        rec->keepOnWorkArea = true;
        // Shown, maximised or not, on the screen its normal place lies on.
        const QRect place(r.left, r.top, r.right - r.left, r.bottom - r.top);
        if (QScreen* screen = QGuiApplication::screenAt(place.center());
            screen != nullptr && screen != rec->outer->screen())
            rec->outer->setScreen(screen);
    }
    // Skipped when a hidden window is to stay hidden.
    if (lpwndpl->showCmd != SW_HIDE || (rec->style & WS_VISIBLE))
        ::ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL, DWORD dwExStyle)
{
    // The window system's frame lies outside the window rectangle here: only the edge a
    // window without a title bar draws itself is added. The menu bar is not: the
    // caller cannot know its height.
    if (lpRect == nullptr)
        return FALSE;
    // The same width goes on all four sides: with an edge of 2, (0, 0, 100, 50) becomes (-2, -2,
    // 102, 52).
    const int edge = AfxDrawnEdgeWidth(dwStyle, dwExStyle);
    lpRect->left -= edge;
    lpRect->top -= edge;
    lpRect->right += edge;
    lpRect->bottom += edge;
    return TRUE;
}

// ---------------------------------------------------------------- painting
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    // A null rectangle means the whole client area. Either way Qt just notes the area and paints
    // later, so several calls in a row lead to one painting.
    if (lpRect == nullptr) {
        AfxClientInvalidated(*rec, nullptr);
        rec->client->update();
    } else {
        // Qt wants a width and height where RECT holds edges: left 10 and right 30 give a width of
        // 20.
        QRect area(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
        AfxClientInvalidated(*rec, &area);
        rec->client->update(area);
    }
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT*) { return ::IsWindow(hWnd); }

BOOL UpdateWindow(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    // Only what is invalid is painted, as the event loop would paint it; a window with
    // nothing invalid is left as it is.
    if (rec->client->isVisible())
        QCoreApplication::sendPostedEvents(rec->client->window(), QEvent::UpdateRequest);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void*, UINT flags)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    if (flags & (RDW_INVALIDATE | RDW_ERASE | RDW_FRAME)) {
        ::InvalidateRect(hWnd, lprcUpdate, TRUE);
        // Every child paints again too, not only shows what it drew last.
        if (flags & RDW_ALLCHILDREN)
            for (HWND child : std::vector<HWND>(rec->children))
                ::RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    // The flag is held back from the calls for the children, so painting happens once, after
    // everything has been marked.
    if (flags & RDW_UPDATENOW)
        ::UpdateWindow(hWnd);
    return TRUE;
}

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT*, const RECT*)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    // Child windows move with the contents; the area is painted again.
    for (HWND c : rec->children)
        if (WindowRecord* cr = AfxFindWindowRecord(c))
            cr->outer->move(cr->outer->pos() + QPoint(XAmount, YAmount));
    // The whole client area is marked, not just the strip laid bare, because the drawn contents
    // are not shifted.
    AfxClientInvalidated(*rec, nullptr);
    rec->client->update();
    return TRUE;
}

// ---------------------------------------------------------------- timers
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return 0;
    // A reference into the map: a new id gets a null slot to fill, while a known id keeps its
    // timer and is just restarted below with the new interval and procedure.
    QTimer*& t = rec->timers[nIDEvent];
    if (t == nullptr) {
        t = new QTimer;
        // Captures the handle and not the record, since the window may be gone when the timer
        // fires; the handle is looked up each time.
        QObject::connect(t, &QTimer::timeout, t, [hWnd, nIDEvent]() {
            WindowRecord* r = AfxFindWindowRecord(hWnd);
            if (r == nullptr)
                return;
            // The procedure is looked up when the timer fires, so that a later SetTimer call can
            // replace it without a new connection.
            auto it = r->timerProcs.find(nIDEvent);
            if (it != r->timerProcs.end() && it->second != nullptr)
                it->second(hWnd, WM_TIMER, nIDEvent, ::GetMessageTime());
            else
                ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0);
        });
    }
    rec->timerProcs[nIDEvent] = lpTimerFunc;
    // Intervals below 10 ms are raised to 10, so an interval of 0 does not fire without pause.
    t->start(static_cast<int>(std::max<UINT>(uElapse, 10)));
    return nIDEvent == 0 ? 1 : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    auto it = rec->timers.find(uIDEvent);
    if (it == rec->timers.end())
        return FALSE;
    // Timers are often ended from their own handler. Deleting the object there would destroy it
    // during its own signal, so it is stopped now and deleted once control is back in the event
    // loop.
    it->second->stop();
    it->second->deleteLater();
    rec->timers.erase(it);
    rec->timerProcs.erase(uIDEvent);
    return TRUE;
}

// ---------------------------------------------------------------- keyboard, mouse, cursor
SHORT GetKeyState(int nVirtKey)
{
    // A modifier counts as held if either Qt or the recorded state says so.
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers() | g_afxKeyModifiers;
    bool down = false;
    switch (nVirtKey) {
        // Qt's modifiers do not tell the left key from the right one, so all three codes give the
        // same answer.
        case VK_SHIFT:
        case VK_LSHIFT:
        case VK_RSHIFT: down = mods & Qt::ShiftModifier; break;
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL: down = mods & Qt::ControlModifier; break;
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU: down = mods & Qt::AltModifier; break;
        case VK_LBUTTON: down = g_afxMouseButtons & Qt::LeftButton; break;
        case VK_RBUTTON: down = g_afxMouseButtons & Qt::RightButton; break;
        default: break;
    }
    // The top bit means that the key is down, which makes the SHORT negative. The toggle bit is
    // not set, and keys outside the cases above read as up.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vKey) { return ::GetKeyState(vKey); }

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    QPoint p = QCursor::pos();
    // Exactly (0, 0) is taken as Qt not knowing the position, and the last recorded one is used.
    if (p.isNull())
        p = g_afxLastCursorPos;
    *lpPoint = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int X, int Y)
{
    QCursor::setPos(X, Y);
    // Recorded as well, so that GetCursorPos can give this position back when Qt reports (0, 0).
    g_afxLastCursorPos = QPoint(X, Y);
    return TRUE;
}

UINT GetDoubleClickTime() { return static_cast<UINT>(QApplication::doubleClickInterval()); }

// ---------------------------------------------------------------- message box sounds
BOOL MessageBeep(UINT)
{
    // Counted so that AfxGetMessageBeepCount can show that a beep was asked for, even where no
    // sound is heard.
    ++g_nBeeps;
    QApplication::beep();
    return TRUE;
}

int AfxGetMessageBeepCount() { return g_nBeeps; }
