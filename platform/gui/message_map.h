// Message-map entry macros. Included by cmd_target.h; every entry expands to
// a captureless lambda that unpacks the message and calls the handler of the
// class named in BEGIN_MESSAGE_MAP. Member handlers are given as
// &CClass::OnSomething, as in ON_COMMAND(ID_FILE_OPEN, &CMyApp::OnFileOpen).
// The ON_WM_xxx entries call the handler of the conventional name
// (OnSize, OnPaint ...) with the class library's signature.
#pragma once

// Names are enough here, as the macros are mere text until a message map uses them. CWnd and
// CPoint must be complete at that place, for FromHandle and the constructor.
class CDC;
class CWnd;
class CMenu;
class CScrollBar;
class CPoint;

// Wrappers of handles for the handlers (temporary objects where needed).
CDC* AfxDCFromHandle(HDC hDC);
// Used by the entries for WM_INITMENU, WM_INITMENUPOPUP and WM_MENUCHAR.
CMenu* AfxMenuFromHandle(HMENU hMenu);

// Makes one initializer of the map's table: message, code, first id, last id and the function,
// with the comma that follows it. The lambda captures nothing and so converts to a plain function
// pointer. The static_cast is unchecked and relies on the target being a ThisClass. The body is
// variadic so that commas in it survive, and it must return a BOOL: TRUE claims the message, FALSE
// lets the routing go on.
#define AFX_ENTRY(msg, code, id, lastId, ...)                                                                          \
    {(UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(lastId), [](CCmdTarget* _target, AFX_MSGARGS& a) -> BOOL {          \
         ThisClass* p = static_cast<ThisClass*>(_target);                                                              \
         (void)p;                                                                                                      \
         (void)a;                                                                                                      \
         __VA_ARGS__                                                                                                   \
     }},

// Window message with the handler's result ignored (answer 0).
#define AFX_WM_VOID(msg, ...) AFX_ENTRY(msg, 0, 0, 0, __VA_ARGS__; a.lResult = 0; return TRUE;)
// Window message whose handler's result is the answer.
#define AFX_WM_RESULT(msg, ...) AFX_ENTRY(msg, 0, 0, 0, a.lResult = (LRESULT)(__VA_ARGS__); return TRUE;)

// FromHandle may hand out a temporary wrapper, so a handler should keep the HWND and not the
// pointer beyond the message.
#define AFX_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))
// The same holds for device contexts: the wrapper is for use during the handler.
#define AFX_DC(h) AfxDCFromHandle(reinterpret_cast<HDC>(h))
// Both halves are taken as signed 16-bit numbers, so a point left of or above the origin stays
// negative: a low word of 0xFFF6 gives x = -10. Plain LOWORD would give 65526.
#define AFX_PT(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))

// ---------------------------------------------------------------- commands
#define ON_COMMAND(id, fn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, (p->*(fn))(); return TRUE;)
// The handler gets the command id and its result is the entry's: returning FALSE passes the
// command on to the next target, whereas ON_COMMAND claims it whatever the handler does.
#define ON_COMMAND_EX(id, fn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return (p->*(fn))(a.nID);)
// One handler for the ids from id to idLast, both included; a single command is the same thing
// with both ends equal. The handler tells the commands apart by the id it is given.
#define ON_COMMAND_RANGE(id, idLast, fn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, (p->*(fn))(a.nID); return TRUE;)
// A range whose handler may decline single ids by returning FALSE.
#define ON_COMMAND_EX_RANGE(id, idLast, fn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, return (p->*(fn))(a.nID);)
// Shares WM_COMMAND and the id with ON_COMMAND; the code alone tells them apart, so both entries
// for one id can stand in a map. pExtra carries the CCmdUI here.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                                   \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, (p->*(fn))(static_cast<CCmdUI*>(a.pExtra)); return TRUE;)
// The handler is not passed the id, unlike in ON_COMMAND_RANGE; it reads it from the CCmdUI.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                                                                     \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, (p->*(fn))(static_cast<CCmdUI*>(a.pExtra)); return TRUE;)
// For a control that updates its own state. WM_REFLECT_BASE keeps the entry apart from the updates
// a window handles for its commands, and the id is 0 because the control is itself the target.
#define ON_UPDATE_COMMAND_UI_REFLECT(fn)                                                                               \
    AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, CN_UPDATE_COMMAND_UI, 0, 0, (p->*(fn))(static_cast<CCmdUI*>(a.pExtra));    \
              return TRUE;)

// ---------------------------------------------------------------- control notifications (WM_COMMAND)
#define ON_CONTROL(code, id, fn) AFX_ENTRY(WM_COMMAND, code, id, id, (p->*(fn))(); return TRUE;)
// One handler for the same notification of several controls; the id passed in says which control
// sent it.
#define ON_CONTROL_RANGE(code, id, idLast, fn) AFX_ENTRY(WM_COMMAND, code, id, idLast, (p->*(fn))(a.nID); return TRUE;)
// The control handles its own notification and claims it.
#define ON_CONTROL_REFLECT(code, fn) AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (p->*(fn))(); return TRUE;)
// The handler's result decides: FALSE leaves the reflected notification unclaimed, so a control
// can react without taking it away from others.
#define ON_CONTROL_REFLECT_EX(code, fn) AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return (p->*(fn))();)

// From here to ON_STN_DBLCLK the macros just fix the notification code of ON_CONTROL. Their
// handlers take no arguments and return nothing, and the notification counts as handled.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
// A list box sends its selection notifications to the parent only if it has the LBS_NOTIFY style;
// without it these entries stay silent.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
// The codes of different control kinds overlap: LBN_SELCHANGE and CBN_SELCHANGE are both 1. The id
// picks the control, so an entry of the wrong kind still compiles and may even match.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
// Static controls need the SS_NOTIFY style to send these.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// ---------------------------------------------------------------- WM_NOTIFY
#define ON_NOTIFY(code, id, fn)                                                                                        \
    AFX_ENTRY(WM_NOTIFY, (WORD)(code), id, id, (p->*(fn))(static_cast<NMHDR*>(a.pExtra), a.pResult); return TRUE;)
// As in ON_NOTIFY, the code is cut to 16 bits. Notification codes are mostly negative numbers, so
// NM_CLICK (-2) is stored as 0xFFFE and has to be compared in that form. The handler gets the id
// before the usual header and result pointer.
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                                          \
    AFX_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast, (p->*(fn))(a.nID, static_cast<NMHDR*>(a.pExtra), a.pResult);        \
              return TRUE;)
// Two results are in play: the handler's return value says whether the notification is handled,
// while the answer to the sender is written through pResult. The id comes first in the arguments,
// even though there is one id.
#define ON_NOTIFY_EX(code, id, fn)                                                                                     \
    AFX_ENTRY(WM_NOTIFY, (WORD)(code), id, id, return (p->*(fn))(a.nID, static_cast<NMHDR*>(a.pExtra), a.pResult);)
// The same handler signature as ON_NOTIFY_EX, which lets one function serve in both.
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                                                                       \
    AFX_ENTRY(WM_NOTIFY, (WORD)(code), id, idLast, return (p->*(fn))(a.nID, static_cast<NMHDR*>(a.pExtra), a.pResult);)
// The control gets its own notification back, with no id among the arguments. It is claimed after
// the call, whatever was written to pResult.
#define ON_NOTIFY_REFLECT(code, fn)                                                                                    \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0, (p->*(fn))(static_cast<NMHDR*>(a.pExtra), a.pResult);   \
              return TRUE;)
// Returning FALSE leaves the notification unclaimed after the control has seen it. Unlike
// ON_NOTIFY_EX, the handler is given no id.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                                 \
    AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (WORD)(code), 0, 0,                                                         \
              return (p->*(fn))(static_cast<NMHDR*>(a.pExtra), a.pResult);)

// ---------------------------------------------------------------- user messages
#define ON_MESSAGE(msg, fn) AFX_WM_RESULT(msg, (p->*(fn))(a.wParam, a.lParam))
// For handlers that need neither wParam nor lParam; both are dropped and the sender gets 0.
#define ON_MESSAGE_VOID(msg, fn) AFX_WM_VOID(msg, (p->*(fn))())

// ---------------------------------------------------------------- window messages
#define ON_WM_CREATE() AFX_WM_RESULT(WM_CREATE, p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
// The entries built on AFX_WM_VOID claim the message, so default processing happens only if the
// handler calls its base class or Default itself.
#define ON_WM_DESTROY() AFX_WM_VOID(WM_DESTROY, p->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM_VOID(WM_NCDESTROY, p->OnNcDestroy())
// Signed coordinates, as a window can lie left of or above the origin.
#define ON_WM_MOVE() AFX_WM_VOID(WM_MOVE, p->OnMove(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)))
#define ON_WM_SIZE() AFX_WM_VOID(WM_SIZE, p->OnSize((UINT)a.wParam, (short)LOWORD(a.lParam), (short)HIWORD(a.lParam)))
// The low word of wParam is the kind of activation and the high word the minimized flag; the
// handler takes them on either side of the other window.
#define ON_WM_ACTIVATE() AFX_WM_VOID(WM_ACTIVATE, p->OnActivate(LOWORD(a.wParam), AFX_WND(a.lParam), HIWORD(a.wParam)))
#define ON_WM_ACTIVATEAPP() AFX_WM_VOID(WM_ACTIVATEAPP, p->OnActivateApp((BOOL)a.wParam, (DWORD)a.lParam))
// wParam names the window on the other side of the change: the one losing the focus here, the one
// gaining it in WM_KILLFOCUS.
#define ON_WM_SETFOCUS() AFX_WM_VOID(WM_SETFOCUS, p->OnSetFocus(AFX_WND(a.wParam)))
#define ON_WM_KILLFOCUS() AFX_WM_VOID(WM_KILLFOCUS, p->OnKillFocus(AFX_WND(a.wParam)))
#define ON_WM_ENABLE() AFX_WM_VOID(WM_ENABLE, p->OnEnable((BOOL)a.wParam))
#define ON_WM_PAINT() AFX_WM_VOID(WM_PAINT, p->OnPaint())
#define ON_WM_CLOSE() AFX_WM_VOID(WM_CLOSE, p->OnClose())
// The result goes back as the answer, and FALSE asks for the session not to end.
#define ON_WM_QUERYENDSESSION() AFX_WM_RESULT(WM_QUERYENDSESSION, p->OnQueryEndSession())
#define ON_WM_ENDSESSION() AFX_WM_VOID(WM_ENDSESSION, p->OnEndSession((BOOL)a.wParam))
// A nonzero answer says the background is done; with 0 it still counts as to be erased.
#define ON_WM_ERASEBKGND() AFX_WM_RESULT(WM_ERASEBKGND, p->OnEraseBkgnd(AFX_DC(a.wParam)))
#define ON_WM_SYSCOLORCHANGE() AFX_WM_VOID(WM_SYSCOLORCHANGE, p->OnSysColorChange())
#define ON_WM_SHOWWINDOW() AFX_WM_VOID(WM_SHOWWINDOW, p->OnShowWindow((BOOL)a.wParam, (UINT)a.lParam))
// lParam is passed on as a string pointer and may be null, so the handler has to check it.
#define ON_WM_SETTINGCHANGE()                                                                                          \
    AFX_WM_VOID(WM_SETTINGCHANGE, p->OnSettingChange((UINT)a.wParam, reinterpret_cast<LPCTSTR>(a.lParam)))
#define ON_WM_CANCELMODE() AFX_WM_VOID(WM_CANCELMODE, p->OnCancelMode())
// The low word of lParam is the hit-test code, the high word the mouse message that caused it.
// TRUE says the cursor has been set.
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_WM_RESULT(WM_SETCURSOR, p->OnSetCursor(AFX_WND(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_MOUSEACTIVATE()                                                                                          \
    AFX_WM_RESULT(WM_MOUSEACTIVATE, p->OnMouseActivate(AFX_WND(a.wParam), LOWORD(a.lParam), HIWORD(a.lParam)))
// The handler changes the sender's structure in place; that is its way to answer, as the message
// itself returns 0.
#define ON_WM_GETMINMAXINFO() AFX_WM_VOID(WM_GETMINMAXINFO, p->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a.lParam)))
#define ON_WM_DRAWITEM()                                                                                               \
    AFX_WM_VOID(WM_DRAWITEM, p->OnDrawItem((int)a.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)))
// The size is handed back through the structure, which the handler must fill in.
#define ON_WM_MEASUREITEM()                                                                                            \
    AFX_WM_VOID(WM_MEASUREITEM, p->OnMeasureItem((int)a.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(a.lParam)))
#define ON_WM_DELETEITEM()                                                                                             \
    AFX_WM_VOID(WM_DELETEITEM, p->OnDeleteItem((int)a.wParam, reinterpret_cast<LPDELETEITEMSTRUCT>(a.lParam)))
// The answer is an order, negative, zero or positive; the cast to LRESULT keeps the sign.
#define ON_WM_COMPAREITEM()                                                                                            \
    AFX_WM_RESULT(WM_COMPAREITEM, p->OnCompareItem((int)a.wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(a.lParam)))
// The sender is passed as a CListBox by reinterpret_cast, which neither checks nor adjusts the
// pointer. The result steers the list: -1 asks for the default action, -2 for none, 0 or more
// names an item.
#define ON_WM_VKEYTOITEM()                                                                                             \
    AFX_WM_RESULT(WM_VKEYTOITEM,                                                                                       \
                  p->OnVKeyToItem(LOWORD(a.wParam), reinterpret_cast<CListBox*>(AFX_WND(a.lParam)), HIWORD(a.wParam)))
#define ON_WM_CHARTOITEM()                                                                                             \
    AFX_WM_RESULT(WM_CHARTOITEM,                                                                                       \
                  p->OnCharToItem(LOWORD(a.wParam), reinterpret_cast<CListBox*>(AFX_WND(a.lParam)), HIWORD(a.wParam)))
// Sent before the change, so what the handler writes into the WINDOWPOS takes effect;
// WM_WINDOWPOSCHANGED below comes after it.
#define ON_WM_WINDOWPOSCHANGING()                                                                                      \
    AFX_WM_VOID(WM_WINDOWPOSCHANGING, p->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(a.lParam)))
#define ON_WM_WINDOWPOSCHANGED()                                                                                       \
    AFX_WM_VOID(WM_WINDOWPOSCHANGED, p->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(a.lParam)))
#define ON_WM_HELPINFO() AFX_WM_RESULT(WM_HELP, p->OnHelpInfo(reinterpret_cast<HELPINFO*>(a.lParam)))
// From the keyboard lParam is -1, which AFX_PT turns into the point (-1, -1). A handler has to
// look for it and choose a place itself.
#define ON_WM_CONTEXTMENU() AFX_WM_VOID(WM_CONTEXTMENU, p->OnContextMenu(AFX_WND(a.wParam), AFX_PT(a.lParam)))
// The point is in screen coordinates, unlike that of the client mouse messages below.
#define ON_WM_NCHITTEST() AFX_WM_RESULT(WM_NCHITTEST, p->OnNcHitTest(AFX_PT(a.lParam)))
#define ON_WM_GETDLGCODE() AFX_WM_RESULT(WM_GETDLGCODE, p->OnGetDlgCode())
// The low word of lParam is the repeat count and the high word holds the scan code and flags; the
// key and character entries below split it the same way.
#define ON_WM_KEYDOWN() AFX_WM_VOID(WM_KEYDOWN, p->OnKeyDown((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_KEYUP() AFX_WM_VOID(WM_KEYUP, p->OnKeyUp((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_CHAR() AFX_WM_VOID(WM_CHAR, p->OnChar((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
// Menu access by Alt and the like comes from default processing, so a handler that does not call
// its base class switches it off.
#define ON_WM_SYSKEYDOWN()                                                                                             \
    AFX_WM_VOID(WM_SYSKEYDOWN, p->OnSysKeyDown((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_SYSKEYUP() AFX_WM_VOID(WM_SYSKEYUP, p->OnSysKeyUp((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
#define ON_WM_SYSCHAR() AFX_WM_VOID(WM_SYSCHAR, p->OnSysChar((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)))
// The system uses the low four bits of wParam itself, so a handler compares nID & 0xFFF0 with the
// SC_ values.
#define ON_WM_SYSCOMMAND() AFX_WM_VOID(WM_SYSCOMMAND, p->OnSysCommand((UINT)a.wParam, a.lParam))
#define ON_WM_TIMER() AFX_WM_VOID(WM_TIMER, p->OnTimer((UINT_PTR)a.wParam))
// lParam is 0 when the window's own scroll bar moved, and the handler then gets a null pointer.
// The position is a signed 16-bit number: 0xFFFF arrives as -1, and positions beyond 32767 do not
// fit.
#define ON_WM_HSCROLL()                                                                                                \
    AFX_WM_VOID(WM_HSCROLL, p->OnHScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam),                                    \
                                         reinterpret_cast<CScrollBar*>(a.lParam ? AFX_WND(a.lParam) : nullptr)))
#define ON_WM_VSCROLL()                                                                                                \
    AFX_WM_VOID(WM_VSCROLL, p->OnVScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam),                                    \
                                         reinterpret_cast<CScrollBar*>(a.lParam ? AFX_WND(a.lParam) : nullptr)))
#define ON_WM_INITMENU() AFX_WM_VOID(WM_INITMENU, p->OnInitMenu(AfxMenuFromHandle(reinterpret_cast<HMENU>(a.wParam))))
// The low word of lParam is the popup's position in its parent menu, the high word tells whether
// it is the system menu.
#define ON_WM_INITMENUPOPUP()                                                                                          \
    AFX_WM_VOID(WM_INITMENUPOPUP, p->OnInitMenuPopup(AfxMenuFromHandle(reinterpret_cast<HMENU>(a.wParam)),             \
                                                     LOWORD(a.lParam), HIWORD(a.lParam)))
// Passes the raw menu handle, where the neighbouring entries pass a CMenu. When a menu closes, the
// flags are 0xFFFF and the handle is null.
#define ON_WM_MENUSELECT()                                                                                             \
    AFX_WM_VOID(WM_MENUSELECT, p->OnMenuSelect(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<HMENU>(a.lParam)))
// The answer packs two values, the action in the high word and the item's position in the low
// word, so the handler's result is passed on whole.
#define ON_WM_MENUCHAR()                                                                                               \
    AFX_WM_RESULT(WM_MENUCHAR, p->OnMenuChar(LOWORD(a.wParam), HIWORD(a.wParam),                                       \
                                             AfxMenuFromHandle(reinterpret_cast<HMENU>(a.lParam))))
#define ON_WM_ENTERIDLE() AFX_WM_VOID(WM_ENTERIDLE, p->OnEnterIdle((UINT)a.wParam, AFX_WND(a.lParam)))
// The brush the handler returns is the answer.
#define ON_WM_CTLCOLOR() AFX_WM_RESULT(WM_CTLCOLOR, p->OnCtlColor(AFX_DC(a.wParam), AFX_WND(a.lParam), (UINT)a.nCode))
// wParam holds the key and button flags, and the point is in client coordinates, as in the button
// entries that follow.
#define ON_WM_MOUSEMOVE() AFX_WM_VOID(WM_MOUSEMOVE, p->OnMouseMove((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_LBUTTONDOWN() AFX_WM_VOID(WM_LBUTTONDOWN, p->OnLButtonDown((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_LBUTTONUP() AFX_WM_VOID(WM_LBUTTONUP, p->OnLButtonUp((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_LBUTTONDBLCLK() AFX_WM_VOID(WM_LBUTTONDBLCLK, p->OnLButtonDblClk((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_RBUTTONDOWN() AFX_WM_VOID(WM_RBUTTONDOWN, p->OnRButtonDown((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_RBUTTONUP() AFX_WM_VOID(WM_RBUTTONUP, p->OnRButtonUp((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_RBUTTONDBLCLK() AFX_WM_VOID(WM_RBUTTONDBLCLK, p->OnRButtonDblClk((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_MBUTTONDOWN() AFX_WM_VOID(WM_MBUTTONDOWN, p->OnMButtonDown((UINT)a.wParam, AFX_PT(a.lParam)))
#define ON_WM_MBUTTONUP() AFX_WM_VOID(WM_MBUTTONUP, p->OnMButtonUp((UINT)a.wParam, AFX_PT(a.lParam)))
// The wheel's turn is signed: a high word of 0xFF88 is -120, one notch towards the user. The point
// is in screen coordinates. A FALSE from the handler becomes the answer 0, but the entry still
// reports the message as handled.
#define ON_WM_MOUSEWHEEL()                                                                                             \
    AFX_WM_RESULT(WM_MOUSEWHEEL, p->OnMouseWheel(LOWORD(a.wParam), (short)HIWORD(a.wParam), AFX_PT(a.lParam)))
#define ON_WM_MOUSELEAVE() AFX_WM_VOID(WM_MOUSELEAVE, p->OnMouseLeave())
// lParam is the window that gains the capture.
#define ON_WM_CAPTURECHANGED() AFX_WM_VOID(WM_CAPTURECHANGED, p->OnCaptureChanged(AFX_WND(a.lParam)))
// The handle is passed unwrapped; the handler queries it and releases it with DragFinish.
#define ON_WM_DROPFILES() AFX_WM_VOID(WM_DROPFILES, p->OnDropFiles(reinterpret_cast<HDROP>(a.wParam)))
#define ON_WM_PALETTECHANGED() AFX_WM_VOID(WM_PALETTECHANGED, p->OnPaletteChanged(AFX_WND(a.wParam)))
#define ON_WM_QUERYNEWPALETTE() AFX_WM_RESULT(WM_QUERYNEWPALETTE, p->OnQueryNewPalette())
#define ON_WM_PARENTNOTIFY() AFX_WM_VOID(WM_PARENTNOTIFY, p->OnParentNotify((UINT)a.wParam, a.lParam))
// The answer matters when wParam is FALSE: returning FALSE then keeps the title bar from changing
// to inactive.
#define ON_WM_NCACTIVATE() AFX_WM_RESULT(WM_NCACTIVATE, p->OnNcActivate((BOOL)a.wParam))
// The update region in wParam is not passed on to the handler.
#define ON_WM_NCPAINT() AFX_WM_VOID(WM_NCPAINT, p->OnNcPaint())
// An answer of 0 stops the creation of the window, whereas WM_CREATE uses -1 for that.
#define ON_WM_NCCREATE() AFX_WM_RESULT(WM_NCCREATE, p->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam)))
#define ON_WM_SETFONT() AFX_WM_VOID(WM_SETFONT, p->OnSetFont(reinterpret_cast<HFONT>(a.wParam), (BOOL)a.lParam))
// TRUE lets the dialog set the focus to its first control; a handler that has set the focus itself
// returns FALSE. Neither parameter is passed on.
#define ON_WM_INITDIALOG() AFX_WM_RESULT(WM_INITDIALOG, p->OnInitDialog())

// Reflected window messages, handled by the control itself.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    AFX_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0,                                                                  \
              a.lResult = (LRESULT)p->CtlColor(AFX_DC(a.wParam), (UINT)a.nCode);                                       \
              return a.lResult != 0;)
// The scroll bar reacts to its own movement, so no scroll bar pointer is passed, just the scroll
// code and the signed position.
#define ON_WM_HSCROLL_REFLECT()                                                                                        \
    AFX_WM_VOID(WM_REFLECT_BASE + WM_HSCROLL, p->HScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam)))
#define ON_WM_VSCROLL_REFLECT()                                                                                        \
    AFX_WM_VOID(WM_REFLECT_BASE + WM_VSCROLL, p->VScroll(LOWORD(a.wParam), (short)HIWORD(a.wParam)))
// Handler name and arguments follow the other reflected entries: no "On" prefix, and lParam is
// left packed for the handler to split.
#define ON_WM_PARENTNOTIFY_REFLECT()                                                                                   \
    AFX_WM_VOID(WM_REFLECT_BASE + WM_PARENTNOTIFY, p->ParentNotify((UINT)a.wParam, a.lParam))

// The class library's single colour message: every WM_CTLCOLORxxx arrives
// here with its kind (CTLCOLOR_EDIT ...) in AFX_MSGARGS::nCode.
#define WM_CTLCOLOR 0x0019
