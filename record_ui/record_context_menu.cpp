/*
 * Fills context menus for records and for the records they link to. BuildContextMenu is the entry
 * for a record list: it adds the record's menu, if there is a record, and then the add command.
 * AddLinkCommands serves a linked record, with its flags choosing the parts, and
 * AppendLinkedRecordsMenu makes a popup of the links themselves. The record type's own items come
 * from the object CreateEntUi makes, while pCommands supplies ids bound to one register and
 * record.
 */
#include "record_ui/record_context_menu.h"

#include "document/document_command_ids.h"
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "record_ui/dynamic_menu_cmds.h"
#include "record_ui/ent_ui.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"

#include <memory>

namespace {

// The main menu's texts of the record commands.
void AppendRecordCommands(CMyMenu* pMenu)
{
    // The separator is added only after existing items, so a menu never begins with one.
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    // These carry fixed command ids, which name no record; the items made through pCommands carry
    // theirs with them.
    pMenu->AppendItem(MF_STRING, ID_RECORD_DUPLICATE, "Duplicate Record...");
    pMenu->AppendItem(MF_STRING, ID_RECORD_UPDATE, "Update Record...");
    pMenu->AppendItem(MF_STRING, ID_RECORD_DELETE, "Delete Record");
}

CReg* RegisterOf(const CEnt* pEnt) { return dynamic_cast<CReg*>(pEnt->GetOwnerRegister()); }

} // namespace

void BuildRecordMenu(CEnt& ent, CMyMenu* pMenu, CDynamicMenuCmds* pCommands)
{
    // The object is needed only while the items are added and is destroyed on return.
    const std::unique_ptr<CEntUi> pUi = CreateEntUi(ent);
    pUi->AddRecordCommands(pMenu, pCommands);
    pUi->AddRelatedMenus(pMenu, pCommands);
    AppendRecordCommands(pMenu);
    // Letters are given last, when the items of this menu are in place.
    GiveMenuLetters(pMenu);
}

void AddLinkCommands(CEnt& ent, CMyMenu* pMenu, CDynamicMenuCmds* pCommands, DWORD dwFlags)
{
    CReg* pReg = RegisterOf(&ent);
    // A negative record number cannot be bound to a command: converted to DWORD it would become a
    // huge number.
    if (pReg == nullptr || pCommands == nullptr || ent.GetRecordNumber() < 0)
        return;
    const int nRegister = pReg->GetRegisterPosition();
    const DWORD nRecord = DWORD(ent.GetRecordNumber());
    CString strGoto = "Go To Record";
    CString strUpdate = "Update Record...";
    if (dwFlags & LINKCMDS_NAMED) {
        // The record's name is the user's: an "&" in it is shown.
        const CString strName = EscapeLetterMarks(pReg->GetRecordName(nRecord));
        strGoto.Format("Go To %s", LPCTSTR(strName));
        strUpdate.Format("Update %s", LPCTSTR(strName));
    }
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    // Only animals are shown by going to them.
    if ((dwFlags & LINKCMDS_GOTO) && nRegister == 1)
        pMenu->AppendItem(MF_STRING, pCommands->Add(ID_RECORD_GOTO, nRegister, nRecord), strGoto);
    // Add returns the id to put in the menu, which stands for this command on this record.
    // ID_RECORD_UPDATE_LINKED itself would not say which record is meant.
    pMenu->AppendItem(MF_STRING, pCommands->Add(ID_RECORD_UPDATE_LINKED, nRegister, nRecord), strUpdate);
    const std::unique_ptr<CEntUi> pUi = CreateEntUi(ent);
    if (dwFlags & LINKCMDS_OWN_COMMANDS)
        pUi->AddRecordCommands(pMenu, pCommands);
    if (dwFlags & LINKCMDS_RELATED_MENUS)
        pUi->AddRelatedMenus(pMenu, pCommands);
    if (dwFlags & LINKCMDS_RECORD_COMMANDS)
        AppendRecordCommands(pMenu);
    GiveMenuLetters(pMenu);
}

// Each step is a link field and, optionally, a link field of the record it points at. A first
// field of field_none stands for a separator, and a second of field_none means that one link is
// followed.
void AppendLinkedRecordsMenu(CEnt& ent, CMyMenu* pMenu, const std::vector<std::pair<EField, EField>>& steps)
{
    CReg* pReg = RegisterOf(&ent);
    const CEntConfig* pConfig = ent.GetConfig();
    if (pReg == nullptr || pConfig == nullptr)
        return;
    CMyMenu* pPopup = new CMyMenu;
    pPopup->CreatePopupMenu();
    for (const auto& [nLink, nSecond] : steps) {
        if (nLink == field_none) {
            pPopup->AppendSeparator();
            continue;
        }
        CString strText = pReg->GetFieldShortLabel(nLink);
        const int nTarget = pConfig->GetLinkTargetReg(pConfig->GetLinkSlotOfField(nLink));
        CReg* pTarget = pReg->GetRegisterAt(nTarget);
        // The labels of both links are joined: "Father" and "Mother" give "Father Mother", and a
        // record found at the end adds its name, as in "Father Mother (Bella)".
        if (nSecond != field_none && pTarget != nullptr)
            strText += " " + pTarget->GetFieldShortLabel(nSecond);
        // The record at the end of the steps, when every link on the way is set.
        CReg* pFinalReg = pTarget;
        DWORD nFinal = ent.GetRefField(nLink);
        EField nFinalLink = nLink;
        // If the first link is unset, nFinal stays NO_RECORD and the second is not followed; the
        // item still appears, without a name.
        if (nFinal != NO_RECORD && nSecond != field_none && pTarget != nullptr) {
            CEnt* pLinked = pTarget->GetEnt(nFinal);
            const CEntConfig* pLinkedConfig = pTarget->GetConfig();
            // A linked record that cannot be had counts as an unset link.
            nFinal = pLinked != nullptr ? pLinked->GetRefField(nSecond) : NO_RECORD;
            pFinalReg = pLinkedConfig != nullptr ? pTarget->GetRegisterAt(pLinkedConfig->GetLinkTargetReg(
                                                       pLinkedConfig->GetLinkSlotOfField(nSecond)))
                                                 : nullptr;
            nFinalLink = nSecond;
        }
        // The number must also be in use in its register before its name is asked for.
        const BOOL bSet = nFinal != NO_RECORD && pFinalReg != nullptr && pFinalReg->IsAllocated(nFinal);
        if (bSet)
            strText += " (" + EscapeLetterMarks(pFinalReg->GetRecordName(nFinal)) + ")";
        const UINT nCommand = bSet ? pConfig->GetLinkCommand(nFinalLink) : 0;
        // An unset link, or one without a command, keeps its place as a greyed item with no usable
        // id.
        if (nCommand != 0)
            pPopup->AppendItem(MF_STRING, nCommand, strText);
        else
            pPopup->AppendItem(MF_STRING | MF_GRAYED, UINT_PTR(-1), strText);
    }
    pMenu->AppendPopup(MF_STRING, pPopup, "Linked Records", -1, ID_RECORD_LINKED_RECORDS);
}

void BuildContextMenu(CReg&, CEnt* pEnt, CMyMenu* pMenu, CDynamicMenuCmds* pCommands)
{
    // Without a record, as on an empty part of a list, the menu offers just the add command.
    if (pEnt != nullptr)
        BuildRecordMenu(*pEnt, pMenu, pCommands);
    if (pMenu->GetItemCount() > 0)
        pMenu->AppendSeparator();
    pMenu->AppendItem(MF_STRING, ID_RECORD_ADD, "Add Record...");
}
