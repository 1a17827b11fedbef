// Window classes registered by the program. A class registered here is also
// announced to other copies of the program for this user (a local socket
// named after the class, in a folder of the user's alone: instance_socket.h):
// FindWindow in another copy then finds a stand-in for the running copy's
// window, through which ShowWindow, the foreground, posted commands and
// WM_COPYDATA reach it. This is how a second copy activates the first, and
// hands it what it was started for, instead of starting.
#pragma once

#include "platform/gui/instance_socket.h"
#include "platform/gui/window_api.h"

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCTSTR lpszMenuName;
    LPCTSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCTSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCTSTR lpClassName, LPWNDCLASS lpWndClass);
BOOL AfxRegisterClass(WNDCLASS* lpWndClass);
// A class name for windows with these properties (the class library's form).
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

// The stand-in of a window of another copy (FindWindow); nullptr when no
// copy of the program announces the class, or none can be reached: then
// AfxGetOtherInstanceProblem says why. Only a program of this user that
// answers as a copy of the program does is taken for one; anything else
// listening at the class's name is told nothing. Used by FindWindow.
HWND AfxFindWindowOfOtherInstance(LPCTSTR lpClassName);
// Why the last AfxFindWindowOfOtherInstance (or request through a stand-in) reached
// no copy although one may run, and the folder or socket concerned;
// INSTANCE_SOCKET_FINE when none runs.
EInstanceSocketProblem AfxGetOtherInstanceProblem(CString* place);
// Whether this copy announces the class (it may not, when another copy does).
BOOL AfxIsClassAnnounced(LPCTSTR lpClassName);
// Whether a handle is such a stand-in, and the requests sent through it
// ("restore" restores the other copy's window only when it is minimised).
BOOL AfxIsOtherInstanceWindow(HWND hWnd);
BOOL AfxSendToOtherInstance(HWND hWnd, const char* request);
// WM_COPYDATA sent to the other copy's window (SendMessage to a stand-in): the bytes
// are handed over, and the result is what its window answered; 0 when the other copy
// could not be reached or did not answer within ten seconds, or the bytes are more
// than AfxLongestCopyDataToOtherInstance.
LRESULT AfxSendCopyDataToOtherInstance(HWND hWnd, const COPYDATASTRUCT* pData);
DWORD AfxLongestCopyDataToOtherInstance();
