// Records' context menus: a record's own commands, its linked records, and the go-to and
// update items of linked records bound to them through dynamic command ids.
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "storage/dynamic_menu_cmds.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "ui/my_menu.h"

namespace {

// The main menu's texts of the record commands.
void AppendRecordCommands(CMyMenu* pMenu)
{
    // A separator goes in only below existing items, so an empty menu never starts with one.
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    // These three ids are fixed and carry no record number, unlike the ids that AddLinkCommands
    // obtains from the command table, so whoever handles them must already know which record is
    // meant.
    pMenu->AppendItem(MF_STRING, ID_RECORD_DUPLICATE, "Duplicate Record...");
    pMenu->AppendItem(MF_STRING, ID_RECORD_UPDATE, "Update Record...");
    pMenu->AppendItem(MF_STRING, ID_RECORD_DELETE, "Delete Record");
}

// Gives null both for a record without an owner and for an owner that is not a CReg, so each
// caller tests the result before using it.
CReg* RegisterOf(const CEnt* pEnt) { return dynamic_cast<CReg*>(pEnt->GetOwnerRegister()); }

} // namespace

void CEnt::AddRecordCommands(CMyMenu*, CDynamicMenuCmds*) {}

void CEnt::AddRelatedMenus(CMyMenu*, CDynamicMenuCmds*) {}

// The order of the calls is the order in the menu: the record's own commands first, then the
// related menus, and the common record commands last, below a separator if anything precedes them.
void CEnt::BuildContextMenu(CMyMenu* pMenu, CDynamicMenuCmds* pCommands)
{
    AddRecordCommands(pMenu, pCommands);
    AddRelatedMenus(pMenu, pCommands);
    AppendRecordCommands(pMenu);
}

// Called on the record the items act on, not on the one linking to it. The flags choose the
// optional parts; the update item is added whatever they are.
void CEnt::AddLinkCommands(CMyMenu* pMenu, CDynamicMenuCmds* pCommands, DWORD dwFlags)
{
    CReg* pReg = RegisterOf(this);
    // A negative record number means there is nothing to bind to, and it must be caught before the
    // cast to DWORD below turns it into a large positive number.
    if (pReg == nullptr || pCommands == nullptr || m_nRecordNumber < 0)
        return;
    const int nRegister = pReg->GetRegisterPosition();
    const DWORD nRecord = DWORD(m_nRecordNumber);
    CString strGoto = "Go To Record";
    CString strUpdate = "Update Record...";
    if (dwFlags & LINKCMDS_NAMED) {
        const CString strName = pReg->GetRecordName(nRecord);
        strGoto.Format("Go To %s", LPCTSTR(strName));
        strUpdate.Format("Update %s", LPCTSTR(strName));
    }
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    // Only animals are shown by going to them.
    if ((dwFlags & LINKCMDS_GOTO) && nRegister == 1)
        pMenu->AppendItem(MF_STRING, pCommands->Add(ID_RECORD_GOTO, nRegister, nRecord), strGoto);
    // Add receives the command with the register position and record number and returns the id for
    // the menu item, so items for several records can stand in one menu without sharing an id.
    pMenu->AppendItem(MF_STRING, pCommands->Add(ID_RECORD_UPDATE_LINKED, nRegister, nRecord), strUpdate);
    if (dwFlags & LINKCMDS_OWN_COMMANDS)
        AddRecordCommands(pMenu, pCommands);
    if (dwFlags & LINKCMDS_RELATED_MENUS)
        AddRelatedMenus(pMenu, pCommands);
    if (dwFlags & LINKCMDS_RECORD_COMMANDS)
        AppendRecordCommands(pMenu);
}

// Each step is a link of this record and, optionally, a second link followed from the linked
// record; field_none as the second means one step only, and as the first it means a separator.
void CEnt::AppendLinkedRecordsMenu(CMyMenu* pMenu, const std::vector<std::pair<EField, EField>>& steps)
{
    CReg* pReg = RegisterOf(this);
    if (pReg == nullptr || m_pConfig == nullptr)
        return;
    // Allocated only after the checks above, so the early return has nothing to release; the popup
    // is handed over by AppendPopup at the end and is not deleted here.
    CMyMenu* pPopup = new CMyMenu;
    pPopup->CreatePopupMenu();
    for (const auto& [nLink, nSecond] : steps) {
        if (nLink == field_none) {
            pPopup->AppendSeparator();
            continue;
        }
        // With the labels Father and Mother and a linked record named Bella, a two-step item reads
        // "Father Mother (Bella)"; if either link is unset, it stays "Father Mother".
        CString strText = pReg->GetFieldShortLabel(nLink);
        const int nTarget = m_pConfig->GetLinkTargetReg(m_pConfig->GetLinkSlotOfField(nLink));
        CReg* pTarget = pReg->GetRegisterAt(nTarget);
        if (nSecond != field_none && pTarget != nullptr)
            strText += " " + pTarget->GetFieldShortLabel(nSecond);
        // The record at the end of the steps, when every link on the way is set.
        CReg* pFinalReg = pTarget;
        DWORD nFinal = GetRefField(nLink);
        EField nFinalLink = nLink;
        if (nFinal != NO_RECORD && nSecond != field_none && pTarget != nullptr) {
            CEnt* pLinked = pTarget->GetEnt(nFinal);
            const CEntConfig* pLinkedConfig = pTarget->GetConfig();
            // A linked record that cannot be fetched counts as an unset link, which leaves the
            // item greyed.
            nFinal = pLinked != nullptr ? pLinked->GetRefField(nSecond) : NO_RECORD;
            // The second link is a field of the linked record's type, so its slot and target
            // register come from that register's configuration, not from this record's.
            pFinalReg = pLinkedConfig != nullptr ? pTarget->GetRegisterAt(pLinkedConfig->GetLinkTargetReg(
                                                       pLinkedConfig->GetLinkSlotOfField(nSecond)))
                                                 : nullptr;
            nFinalLink = nSecond;
        }
        // A set link is not enough: the number must also be allocated in its register before its
        // name is asked for.
        const BOOL bSet = nFinal != NO_RECORD && pFinalReg != nullptr && pFinalReg->IsAllocated(nFinal);
        if (bSet)
            strText += " (" + pFinalReg->GetRecordName(nFinal) + ")";
        const UINT nCommand = bSet ? m_pConfig->GetLinkCommand(nFinalLink) : 0;
        // An item without a record or command stays visible but greyed, so the popup keeps the
        // same layout for every record.
        if (nCommand != 0)
            pPopup->AppendItem(MF_STRING, nCommand, strText);
        else
            pPopup->AppendItem(MF_STRING | MF_GRAYED, UINT_PTR(-1), strText);
    }
    pMenu->AppendPopup(MF_STRING, pPopup, "Linked Records", -1, ID_RECORD_LINKED_RECORDS);
}

BOOL CEnt::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CReg* pReg = RegisterOf(this);
    CRegDocBase* pDoc = pReg != nullptr ? pReg->GetDocument() : nullptr;
    if (pReg != nullptr && m_nRecordNumber >= 0 && (nID == ID_RECORD_GOTO || nID == ID_RECORD_UPDATE_LINKED)) {
        // MFC also calls this to update a command's state or, with pHandlerInfo set, merely to
        // look for a handler. Those calls get TRUE without the document being asked to do
        // anything.
        if (nCode == CN_COMMAND && pHandlerInfo == nullptr && pDoc != nullptr) {
            if (nID == ID_RECORD_GOTO)
                pDoc->GotoEnt(pReg->GetRegisterPosition(), DWORD(m_nRecordNumber));
            else
                pDoc->UpdateEnt(pReg->GetRegisterPosition(), DWORD(m_nRecordNumber));
        }
        return TRUE;
    }
    // A link's own command goes to the record the link points at.
    if (pReg != nullptr && m_pConfig != nullptr && nID != 0)
        for (INT_PTR i = 0; i < m_pConfig->m_linkFields.GetSize(); ++i) {
            const EField nLink = m_pConfig->m_linkFields[i];
            if (m_pConfig->GetLinkCommand(nLink) != nID)
                continue;
            const DWORD nLinked = GetRefField(nLink);
            CReg* pTarget = pReg->GetRegisterAt(m_pConfig->GetLinkTargetReg(m_pConfig->GetLinkSlotOfField(nLink)));
            // FALSE reports the command as unhandled, so an unset link offers nothing to go to.
            if (nLinked == NO_RECORD || pTarget == nullptr)
                return FALSE;
            if (nCode == CN_COMMAND && pHandlerInfo == nullptr && pDoc != nullptr)
                pDoc->GotoEnt(pTarget->GetRegisterPosition(), nLinked);
            return TRUE;
        }
    // Any other id takes the usual route through the message map.
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CReg::BuildContextMenu(CEnt* pEnt, CMyMenu* pMenu, CDynamicMenuCmds* pCommands)
{
    // Without a record, the menu holds just the add command, with no separator above it if the
    // menu was empty.
    if (pEnt != nullptr)
        pEnt->BuildContextMenu(pMenu, pCommands);
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    pMenu->AppendItem(MF_STRING, ID_RECORD_ADD, "Add Record...");
}
