// Records' context menus: a record's own commands, its linked records, and the go-to and
// update items of linked records bound to them through dynamic command ids.
#pragma once

#include "platform/core/afx.h"

#include <utility>
#include <vector>

class CDynamicMenuCmds;
class CEnt;
class CMyMenu;
class CReg;
enum EField : int;

// The context menu of a record (or of the register when none): the record's own
// menu, then "Add Record".
void BuildContextMenu(CReg& reg, CEnt* pEnt, CMyMenu* pMenu, CDynamicMenuCmds* pCommands);
// A record's own menu: the record type's commands and related popups, then duplicate,
// update and delete.
void BuildRecordMenu(CEnt& ent, CMyMenu* pMenu, CDynamicMenuCmds* pCommands);
// The go-to and update items of the record as a linked record, bound to it under
// dynamic ids (LINKCMDS_ flags).
void AddLinkCommands(CEnt& ent, CMyMenu* pMenu, CDynamicMenuCmds* pCommands, DWORD dwFlags);
// Appends the "Linked Records" popup: one entry per (link field, second link field)
// step, a (0, 0) step a separator; an entry names the linked record and carries the
// link's command, or is greyed when the link is not set.
void AppendLinkedRecordsMenu(CEnt& ent, CMyMenu* pMenu, const std::vector<std::pair<EField, EField>>& steps);
