// CDynamicMenuCmds: the commands of a context menu made at run time. Each entry binds a
// command of a record (go to it, update it) to one record of one register under an id
// of its own, from 55000 upwards; choosing the item routes the record's command to that
// record.
#pragma once

#include "platform/gui/cmd_target.h"
#include "record_ui/record_command_ids.h"

#include <vector>

class CRegDocBase;

#define DYNAMIC_MENU_CMD_FIRST 55000


// AddLinkCommands flags.
#define LINKCMDS_NAMED 0x01
#define LINKCMDS_GOTO 0x02
#define LINKCMDS_RECORD_COMMANDS 0x04
#define LINKCMDS_OWN_COMMANDS 0x10
#define LINKCMDS_RELATED_MENUS 0x20

class CDynamicMenuCmds {
public:
    CDynamicMenuCmds();

    // Forgets every entry; the next id is 55000 again.
    void Reset();
    void SetDocument(CRegDocBase* pDoc) { m_pDoc = pDoc; }
    CRegDocBase* GetDocument() const { return m_pDoc; }
    // A new id for the command on the record of the register at the position.
    UINT Add(UINT nCommand, int nRegister, DWORD nRecord);
    int GetCount() const { return int(m_commands.size()); }
    // The entry of an id: FALSE when the id is not one of the table's.
    BOOL Lookup(UINT nId, UINT& nCommand, int& nRegister, DWORD& nRecord) const;
    // Routes a dynamic id to its record's own command handling; FALSE when the id is not
    // the table's or its record cannot take it (no record, gone, or its register busy).
    BOOL RouteCmd(UINT nId, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) const;

private:
    CRegDocBase* m_pDoc;
    std::vector<DWORD> m_records;
    std::vector<int> m_registers;
    std::vector<UINT> m_commands;
    UINT m_nFirst;
    UINT m_nLast;
};
