// Accelerator tables: RT_ACCELERATOR resources (8-byte entries, the last one
// marked with 0x80) and the translation of key messages into commands.
#include "platform/gui/window_api.h"

#include "platform/core/byte_order.h"

#include <unordered_map>
#include <vector>

namespace {
// Maps a handle's numeric value to its entries. An unknown or destroyed handle is simply not
// found, so the functions below fail quietly instead of following a bad pointer.
std::unordered_map<uintptr_t, std::vector<ACCEL>>& Tables()
{
    static std::unordered_map<uintptr_t, std::vector<ACCEL>> tables;
    return tables;
}
// Handles are plain numbers counting up by 4 (0x30000, 0x30004, ...), not addresses. A destroyed
// table's number is not handed out again, so a stale handle does not hit a newer table.
uintptr_t g_nextAccel = 0x30000;

HACCEL NewTable(std::vector<ACCEL> entries)
{
    HACCEL h = reinterpret_cast<HACCEL>(g_nextAccel);
    g_nextAccel += 4;
    Tables()[reinterpret_cast<uintptr_t>(h)] = std::move(entries);
    return h;
}
} // namespace

// Builds a new table on each call, even for the same resource, so the caller ends each one with
// DestroyAcceleratorTable.
HACCEL LoadAccelerators(HINSTANCE, LPCTSTR lpTableName)
{
    HRSRC r = ::FindResource(nullptr, lpTableName, RT_ACCELERATOR);
    if (r == nullptr)
        return nullptr;
    auto* p = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, r)));
    DWORD size = ::SizeofResource(nullptr, r);
    std::vector<ACCEL> entries;
    // Reads whole entries only: with a size of 20 the entries at 0 and 8 are read, and 16 + 8 > 20
    // ends the loop. If the resource cannot be locked the table is empty but still has a handle.
    for (DWORD off = 0; p != nullptr && off + 8 <= size; off += 8) {
        WORD flags = ReadLE16(p + off);
        ACCEL a;
        a.fVirt = static_cast<BYTE>(flags & 0x7F);
        a.key = ReadLE16(p + off + 2);
        a.cmd = ReadLE16(p + off + 4);
        entries.push_back(a);
        // Tested after the push, because the marked entry is itself a valid accelerator.
        if (flags & 0x80)
            break;
    }
    return NewTable(std::move(entries));
}

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel)
{
    if (paccel == nullptr || cAccel <= 0)
        return nullptr;
    return NewTable(std::vector<ACCEL>(paccel, paccel + cAccel));
}

int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    auto it = Tables().find(reinterpret_cast<uintptr_t>(hAccelSrc));
    if (it == Tables().end())
        return 0;
    int n = static_cast<int>(it->second.size());
    // A null destination asks for the number of entries, so that the caller can size its buffer.
    if (lpAccelDst == nullptr)
        return n;
    int k = std::min(n, cAccelEntries);
    for (int i = 0; i < k; ++i)
        lpAccelDst[i] = it->second[static_cast<size_t>(i)];
    return k;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) { return Tables().erase(reinterpret_cast<uintptr_t>(hAccel)) > 0; }

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    if (lpMsg == nullptr || !::IsWindow(hWnd))
        return 0;
    auto it = Tables().find(reinterpret_cast<uintptr_t>(hAccTable));
    if (it == Tables().end())
        return 0;
    bool keyDown = lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN;
    bool charMsg = lpMsg->message == WM_CHAR || lpMsg->message == WM_SYSCHAR;
    if (!keyDown && !charMsg)
        return 0;
    bool shift = ::GetKeyState(VK_SHIFT) < 0;
    bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    bool alt = ::GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : it->second) {
        if (a.fVirt & FVIRTKEY) {
            if (!keyDown || a.key != lpMsg->wParam)
                continue;
            // Modifiers must match exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (!charMsg || a.key != lpMsg->wParam)
                continue;
            // Shift and Ctrl are not compared here, since the character code already reflects
            // them.
            if (((a.fVirt & FALT) != 0) != alt)
                continue;
        }
        // A disabled window takes no commands from the keyboard.
        if (!::IsWindowEnabled(hWnd))
            return 0;
        ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        // Non-zero tells the message loop that the key is used up. Leaving at once also matters
        // because the command handler may have destroyed the table being walked.
        return 1;
    }
    return 0;
}
