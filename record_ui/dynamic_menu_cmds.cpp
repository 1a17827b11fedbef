/*
 * Keeps the table behind a run-time menu in three parallel vectors. An id's offset from m_nFirst
 * indexes all three, so they must grow and clear together. RouteCmd resolves an id through Lookup,
 * then hands the command to that record's entity.
 */
#include "record_ui/dynamic_menu_cmds.h"

#include "record_ui/ent_ui.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

CDynamicMenuCmds::CDynamicMenuCmds() : m_pDoc(nullptr) { Reset(); }

void CDynamicMenuCmds::Reset()
{
    m_records.clear();
    m_registers.clear();
    m_commands.clear();
    m_nFirst = DYNAMIC_MENU_CMD_FIRST;
    // One below the first id: Lookup then rejects every id while the table is empty, and the first
    // Add returns 55000.
    m_nLast = DYNAMIC_MENU_CMD_FIRST - 1;
}

UINT CDynamicMenuCmds::Add(UINT nCommand, int nRegister, DWORD nRecord)
{
    m_records.push_back(nRecord);
    m_registers.push_back(nRegister);
    m_commands.push_back(nCommand);
    return ++m_nLast;
}

BOOL CDynamicMenuCmds::Lookup(UINT nId, UINT& nCommand, int& nRegister, DWORD& nRecord) const
{
    if (nId < m_nFirst || nId > m_nLast)
        return FALSE;
    // Id 55002 gives index 2, the third entry added.
    const size_t i = nId - m_nFirst;
    nCommand = m_commands[i];
    nRegister = m_registers[i];
    nRecord = m_records[i];
    return TRUE;
}

BOOL CDynamicMenuCmds::RouteCmd(UINT nId, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) const
{
    UINT nCommand = 0;
    int nRegister = 0;
    DWORD nRecord = NO_RECORD;
    // An entry added with NO_RECORD can be looked up but is not routed.
    if (!Lookup(nId, nCommand, nRegister, nRecord) || nRecord == NO_RECORD || m_pDoc == nullptr)
        return FALSE;
    CReg* pReg = m_pDoc->GetReg(nRegister);
    if (pReg == nullptr || nRecord > 0xFFFFF || !pReg->IsAllocated(nRecord) || pReg->IsChangeOpen())
        return FALSE;
    CEnt* pEnt = pReg->GetEnt(nRecord);
    return pEnt != nullptr && RouteCmdToEnt(*pEnt, nCommand, nCode, pExtra, pHandlerInfo);
}
