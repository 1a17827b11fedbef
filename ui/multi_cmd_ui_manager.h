// A command-UI manager overrides the state of a set of command ids from
// outside the commands: every command asks the first live manager holding
// its id before its own conditions. At most four managers take part.
#pragma once

#include "platform/core/afx.h"

class CMultiCmdUIManager : public CObject {
public:
    CMultiCmdUIManager();
    ~CMultiCmdUIManager() override;
    CMultiCmdUIManager(const CMultiCmdUIManager&) = delete;
    CMultiCmdUIManager& operator=(const CMultiCmdUIManager&) = delete;

    virtual BOOL IsEnabled(UINT id);
    virtual BOOL GetCheck(UINT id);
    virtual BOOL GetRadio(UINT id);

    BOOL Manages(UINT id) const;
    // Adds the ids of a list ending in 0, each with the value 1.
    void AddIds(const UINT* ids);

    CMap<UINT, UINT, int, int> m_ids;
};

#define MAX_CMD_UI_MANAGERS 4
extern CMultiCmdUIManager* g_apMultiCmdUIManagers[MAX_CMD_UI_MANAGERS];

// The first live manager (table order) whose set holds the id, else NULL.
CMultiCmdUIManager* FindCmdUIManager(UINT id);
