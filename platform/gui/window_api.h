// The Win32 window functions the program calls directly, over the table of
// live windows. A handle names one entry of that table; every function taking
// a handle of no live window fails quietly (FALSE, 0 or nullptr).
#pragma once

#include "platform/core/core.h"
#include "platform/gui/window_messages.h"
#include "platform/gui/window_styles.h"

// Carries a window's show state and restored rectangle together, so a minimised or maximised
// window can be saved with the size it returns to. rcNormalPosition keeps that restored size,
// whereas GetWindowRect reports the rectangle currently in effect.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
typedef WINDOWPLACEMENT* LPWINDOWPLACEMENT;
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

// fVirt holds flag bits that decide how key is read, as a virtual-key code or as a character. cmd
// is the identifier that TranslateAccelerator puts into the command message.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
typedef ACCEL* LPACCEL;

// ---------------------------------------------------------------- messages
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Returns before the message is handled, so a pointer in lParam must outlive the call.
// HandleRequest in window_class.cpp posts commands this way with lParam 0, but uses SendMessage
// for WM_COPYDATA because its structure lives on the stack and the result is needed.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int nExitCode);
// This is zero, so it cannot be tested with &; the absence of PM_REMOVE is what leaves a message
// queued.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// PeekMessage processes the windowing system's pending events (input, paint,
// timers) before it looks at the queue of posted messages.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits for the next posted message; FALSE for WM_QUIT.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Belongs before DispatchMessage in the loop: it turns key presses into queued character messages
// and leaves the given message as it was.
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
UINT RegisterWindowMessage(LPCTSTR lpString);
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Number of messages posted and not yet delivered (for tests).
int AfxGetPostedMessageCount();

// ---------------------------------------------------------------- windows
// Creates a window of a standard control class ("Button", "Edit", "Static",
// "ListBox", "ComboBox", "ScrollBar", the common controls) or a plain window.
HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// MAKEINTRESOURCE packs a number into a string pointer, so the result must not be read as text.
// RegisterClass tests IS_INTRESOURCE on the menu name for this reason.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
// Icons are named by their resource id; the handle carries the id.
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);
BOOL IsWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
#define GA_PARENT 1
// GA_ROOT climbs through parents only; GA_ROOTOWNER also follows owners, so an owned dialog leads
// to its owner's root.
#define GA_ROOT 2
#define GA_ROOTOWNER 3
HWND GetAncestor(HWND hWnd, UINT gaFlags);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
// Use this pair for pointers and procedures; the LONG pair below may be too narrow for them.
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount);
// Returning FALSE from the callback ends the enumeration early.
typedef BOOL (*WNDENUMPROC)(HWND, LPARAM);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName);

// The result tells whether the window was visible before, not whether the call succeeded.
// SW_RESTORE also shrinks a maximised window, which is why HandleRequest asks IsIconic first.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowVisible(HWND hWnd);
// Returns nonzero when the window was disabled before the call, so FALSE does not mean failure.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
HWND GetCapture();
BOOL ReleaseCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hWnd);
BOOL BringWindowToTop(HWND hWnd);
BOOL FlashWindow(HWND hWnd, BOOL bInvert);

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString);
// nMaxCount includes the terminating null: a five-character text needs a buffer of 6, one more
// than GetWindowTextLength reports.
int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);

// Takes a width and height, not a far corner: a rectangle from left 10 to right 110 is passed as X
// 10, nWidth 100.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// Measured from the client area's own corner, so left and top are 0 and right and bottom equal the
// width and height. GetWindowRect gives screen coordinates instead.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A null window stands for the screen. A RECT can be converted in one call as two points, with
// cPoints 2.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
HWND WindowFromPoint(POINT Point);
HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// Only marks the area, a null rectangle meaning the whole client area; painting follows with a
// later WM_PAINT, or at once through UpdateWindow.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void* hrgnUpdate, UINT flags);
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// ---------------------------------------------------------------- dialogs
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
LONG GetDialogBaseUnits();
// TRUE means the message has been dealt with, so the loop must not also translate and dispatch it.
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCTSTR lpString);
UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPTSTR lpString, int cchMax);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// Zero is both a valid number and the failure result; lpTranslated tells them apart. bSigned
// decides whether a leading minus is accepted, so "-1" comes back as 0xFFFFFFFF.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ---------------------------------------------------------------- keyboard, mouse, cursor
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Works as a counter, not a switch: two calls with FALSE need two with TRUE before the cursor
// shows again.
int ShowCursor(BOOL bShow);
UINT GetDoubleClickTime();
// Shares 32512 with IDI_APPLICATION; whether LoadCursor or LoadIcon receives the number decides
// what it names.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)
// Standard cursors (hInstance nullptr) and cursor resources.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);

// ---------------------------------------------------------------- accelerators
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCTSTR lpTableName);
HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel);
// With a null destination it returns the number of entries, so callers can size the array before a
// second call.
int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries);
BOOL DestroyAcceleratorTable(HACCEL hAccel);
// A nonzero result means the key became a command; passing the message on would handle the key
// twice.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);

// ---------------------------------------------------------------- message box and sounds
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
BOOL MessageBeep(UINT uType);
// Number of MessageBeep calls so far (tests check that a beep happened).
int AfxGetMessageBeepCount();

// ---------------------------------------------------------------- dropped files
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch);
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
// Ends the life of the drop handle, so file names and the drop point must be queried first.
void DragFinish(HDROP hDrop);
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
