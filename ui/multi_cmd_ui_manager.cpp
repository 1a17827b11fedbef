#include "ui/multi_cmd_ui_manager.h"

CMultiCmdUIManager* g_apMultiCmdUIManagers[MAX_CMD_UI_MANAGERS] = {nullptr, nullptr, nullptr, nullptr};

CMultiCmdUIManager::CMultiCmdUIManager() : m_ids(10)
{
    // A fifth manager is quietly left out of every decision.
    for (CMultiCmdUIManager*& entry : g_apMultiCmdUIManagers) {
        if (entry == nullptr) {
            entry = this;
            break;
        }
    }
}

CMultiCmdUIManager::~CMultiCmdUIManager()
{
    for (CMultiCmdUIManager*& entry : g_apMultiCmdUIManagers) {
        if (entry == this) {
            entry = nullptr;
            break;
        }
    }
}

BOOL CMultiCmdUIManager::IsEnabled(UINT) { return TRUE; }

BOOL CMultiCmdUIManager::GetCheck(UINT) { return FALSE; }

BOOL CMultiCmdUIManager::GetRadio(UINT) { return FALSE; }

BOOL CMultiCmdUIManager::Manages(UINT id) const
{
    int value = 0;
    return m_ids.Lookup(id, value);
}

void CMultiCmdUIManager::AddIds(const UINT* ids)
{
    for (; ids != nullptr && *ids != 0; ++ids)
        m_ids.SetAt(*ids, 1);
}

CMultiCmdUIManager* FindCmdUIManager(UINT id)
{
    for (CMultiCmdUIManager* manager : g_apMultiCmdUIManagers) {
        if (manager != nullptr && manager->Manages(id))
            return manager;
    }
    return nullptr;
}
