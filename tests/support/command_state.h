// Whether a command is enabled, asked of a window, view or document as the menus ask it.
// Header only: it needs the window half of the platform.
#pragma once

#include "platform/gui/cmd_target.h"
#include "platform/gui/cmd_ui.h"

// FALSE also when no handler answers for the command.
inline BOOL IsCommandEnabled(CCmdTarget& target, UINT nId)
{
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = nId;
    if (!target.OnCmdMsg(nId, CN_UPDATE_COMMAND_UI, &probe, nullptr))
        return FALSE;
    return probe.enabled != 0;
}
