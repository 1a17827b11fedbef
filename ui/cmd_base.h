// Command objects: every menu, toolbar, accelerator and dialog-button command
// is a small class over the object that handles it. The handler of a message
// map builds the command on the stack, runs it when it is enabled, and the
// update handler builds the same class to set the item's state, so the
// enabling rule and the action live in one class.
#pragma once

#include "platform/core/afx.h"
#include "platform/gui/cmd_ui.h"

enum ECmdKind {
    CMDKIND_PLAIN = 0,
    CMDKIND_RADIO = 1,
    CMDKIND_CHECK = 2,
};

class CCmdBase {
public:
    CCmdBase(void* owner, UINT id, int kind) : m_pOwner(owner), m_nID(id), m_nKind(kind) {}
    virtual ~CCmdBase() = default;
    CCmdBase(const CCmdBase&) = delete;
    CCmdBase& operator=(const CCmdBase&) = delete;

    // The base answers ask the first command-UI manager holding the id; with
    // none, TRUE. Derived answers call the base first.
    virtual BOOL IsEnabled();
    virtual BOOL GetCheck();
    virtual BOOL GetRadio();
    virtual void Execute() = 0;
    virtual void UpdateCmdUI(CCmdUI* pCmdUI);

    void DoIfEnabled()
    {
        if (IsEnabled())
            Execute();
    }

    void* m_pOwner;
    UINT m_nID;
    int m_nKind;
    // Menu text chosen while the state is queried; applied when not empty.
    CString m_strText;
};

template <class T>
class CCmd : public CCmdBase {
public:
    CCmd(T* target, UINT id, int kind) : CCmdBase(target, id, kind), m_pTarget(target) {}
    T* m_pTarget;
};

// Message-map entries for a command class: the command and its update
// handler, both building `CmdClass(target, id, kind)` on the stack, where the
// target is an expression of the map's object `p`.
#define ON_CMD_FOR(target, id, CmdClass, kind)                                                                         \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, id, {                                                                        \
        CmdClass _cmd(target, a.nID, kind);                                                                            \
        _cmd.DoIfEnabled();                                                                                            \
    } return TRUE;)                                                                                                    \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, {                                                              \
        CmdClass _cmd(target, a.nID, kind);                                                                            \
        _cmd.CmdClass::UpdateCmdUI(static_cast<CCmdUI*>(a.pExtra));                                                    \
    } return TRUE;)

// The same over the map's object itself.
#define ON_CMD(id, CmdClass, kind) ON_CMD_FOR(p, id, CmdClass, kind)

// The same for a range of ids served by one class.
#define ON_CMD_RANGE(id, idLast, CmdClass, kind)                                                                       \
    AFX_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, {                                                                    \
        CmdClass _cmd(p, a.nID, kind);                                                                                 \
        _cmd.DoIfEnabled();                                                                                            \
    } return TRUE;)                                                                                                    \
    AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, {                                                          \
        CmdClass _cmd(p, a.nID, kind);                                                                                 \
        _cmd.CmdClass::UpdateCmdUI(static_cast<CCmdUI*>(a.pExtra));                                                    \
    } return TRUE;)
