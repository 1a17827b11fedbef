// CEntUi: what one record shows and answers in the windows - the commands it handles
// (go to it, update it, follow one of its links, and the record type's own), what it
// adds to context menus, and its edit sheet. The record engine's records carry none of
// this: a record type registers its user interface by its record class at start-up
// (RegisterEntUi), and the record commands make one over the record they act on.
#pragma once

#include "platform/gui/cmd_target.h"
#include "ui/cmd_base.h"

#include <memory>

class CDynamicMenuCmds;
class CEnt;
class CMyMenu;
class CReg;
class CWnd;

// A record's edit sheet as the record commands run it; the record types make it.
// Destroying the object deletes the sheet.
class CEntEditSheetRun {
public:
    virtual ~CEntEditSheetRun() = default;
    // Runs the sheet modally: non-zero when the user confirmed.
    virtual INT_PTR RunModal() = 0;
    // The sheet window, which knows whether the user changed the record.
    virtual CWnd* GetSheetWindow() = 0;
    // Whether the user changed something in the confirmed sheet; a sheet that cannot
    // tell counts as changed, so nothing the user did is lost.
    virtual BOOL IsRecordChanged() { return TRUE; }
};

class CEntUi : public CCmdTarget {
    DECLARE_DYNAMIC(CEntUi)
public:
    explicit CEntUi(CEnt& ent) : m_ent(ent) {}
    CEnt* GetRecord() const { return &m_ent; }

    // The record type's commands and its linked-record popups in its records' menus;
    // none in the base.
    virtual void AddRecordCommands(CMyMenu* /*pMenu*/, CDynamicMenuCmds* /*pCommands*/) {}
    virtual void AddRelatedMenus(CMyMenu* /*pMenu*/, CDynamicMenuCmds* /*pCommands*/) {}
    // The commands the record answers itself at the end of the main menu's record menu
    // (after a separator when the menu has items); none in the base.
    virtual void AppendOwnCommands(CMyMenu* /*pMenu*/) {}
    // The record's edit sheet (mode 1: a new record); none in the base.
    virtual std::unique_ptr<CEntEditSheetRun> CreateEditSheet(int nMode, DWORD dwSheetFlags, LPCTSTR pszTitle,
                                                              LPARAM lArg);
    // Go to (33220) and update (33230), and a link field's command (go to the record it
    // links to), then the record type's message map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CEnt& m_ent;
};

// The user interface of one record type: GetRecord() answers the record as that type.
template <class TEnt>
class CEntUiOf : public CEntUi {
public:
    // The record is of the type (RegisterEntUi makes it for that record class only).
    explicit CEntUiOf(CEnt& ent) : CEntUi(ent) {}
    TEnt* GetRecord() const { return static_cast<TEnt*>(&m_ent); }
};

// A message-map entry of a record type's user interface: the command class is built over
// the record (the map's class answers GetRecord() with its own record type).
#define ON_ENT_CMD(id, CmdClass, kind) ON_CMD_FOR(p->GetRecord(), id, CmdClass, kind)

using PFN_CREATE_ENT_UI = std::unique_ptr<CEntUi> (*)(CEnt& ent);
// Registers the user interface of a record class and of the classes derived from it
// that have none of their own (a second registration of a class replaces the first).
void RegisterEntUi(const CRuntimeClass* pRecordClass, PFN_CREATE_ENT_UI pfnCreate);
// The maker of one user interface class, for RegisterEntUi.
template <class TUi>
std::unique_ptr<CEntUi> MakeEntUi(CEnt& ent)
{
    return std::make_unique<TUi>(ent);
}
// The user interface of the record: the one registered for its class or the nearest
// base class, else the base one (the commands every record answers).
std::unique_ptr<CEntUi> CreateEntUi(CEnt& ent);

// Offers a command to a record; TRUE when it handled it.
BOOL RouteCmdToEnt(CEnt& ent, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
// Offers a command to a record of the register: not to the record 0x100000, to a number
// not in use, while the register's change is open or while the document runs a batch
// of record changes.
BOOL RouteCmdToEnt(CReg& reg, DWORD nRecord, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
// Offers a command to the register's prototype record while no change is open.
BOOL RouteCmdToPrototype(CReg& reg, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
