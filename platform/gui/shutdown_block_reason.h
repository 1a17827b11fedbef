// The reason a window gives for holding up the end of the desktop session.
// The reason is kept with the window and, where the system runs logind, also
// taken as a logind "shutdown" inhibitor lock in the name of the program, so
// the desktop's log-out and shut-down screens (and `systemd-inhibit --list`)
// show why the program asks to wait. Without a system bus only the window
// keeps it.
#pragma once

#include "platform/core/core.h"

// Registers or replaces the window's reason. FALSE for a window that does
// not exist or an empty reason.
BOOL ShutdownBlockReasonCreate(HWND hWnd, LPCWSTR pwszReason);
// Removes the window's reason and lets go of its lock. FALSE when the window
// had none.
BOOL ShutdownBlockReasonDestroy(HWND hWnd);
// Copies the window's reason with its terminating null into `pwszBuff` of
// *pcchBuff characters; with no buffer, *pcchBuff gets the size needed. FALSE
// when the window has no reason or the buffer is too small
// (ERROR_INSUFFICIENT_BUFFER).
BOOL ShutdownBlockReasonQuery(HWND hWnd, LPWSTR pwszBuff, DWORD* pcchBuff);
