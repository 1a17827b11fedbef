// Win32 global memory blocks (GlobalAlloc and its family), as the clipboard,
// drag and drop and printer settings pass them around.
//
// A fixed block's handle is the address of its bytes, as on Windows; a
// movable block's handle is a separate token that GlobalLock turns into the
// address. Either kind can be locked, sized, reallocated and freed through
// its handle. Allocation failure returns NULL with ERROR_NOT_ENOUGH_MEMORY.
#pragma once

#include "platform/core/win_types.h"

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_NOCOMPACT 0x0010u
#define GMEM_NODISCARD 0x0020u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DISCARDABLE 0x0100u
#define GMEM_SHARE 0x2000u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_INVALID_HANDLE 0x8000u
#define GMEM_LOCKCOUNT 0x00FFu

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
// NULL on success, the handle when it is not a block.
HGLOBAL GlobalFree(HGLOBAL mem);
LPVOID GlobalLock(HGLOBAL mem);
// TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
// The lock count in the low byte; GMEM_INVALID_HANDLE for a foreign handle.
UINT GlobalFlags(HGLOBAL mem);
// The handle of a block from the address of its bytes.
HGLOBAL GlobalHandle(LPCVOID mem);
