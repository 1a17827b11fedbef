/*
 * Sends commands to a record through a user interface object made for the moment. CreateEntUi
 * looks up the maker registered for the record's class, falling back on its base classes and then
 * on plain CEntUi. The RouteCmdToEnt overloads and RouteCmdToPrototype end in that object's
 * OnCmdMsg, which tries go to and update, then the record's link fields, then the message map. The
 * register overload and the prototype one first refuse while a change is open.
 */
#include "record_ui/ent_ui.h"

#include "fields/ent_config.h"
#include "record_ui/record_command_ids.h"
#include "record_ui/record_navigation.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CEntUi, CCmdTarget)

namespace {

CReg* RegisterOf(const CEnt& ent) { return dynamic_cast<CReg*>(ent.GetOwnerRegister()); }

// The list is built on first use, so a registration made while another file's statics are being
// initialized still finds it ready.
std::vector<std::pair<const CRuntimeClass*, PFN_CREATE_ENT_UI>>& Registered()
{
    static std::vector<std::pair<const CRuntimeClass*, PFN_CREATE_ENT_UI>> s_registered;
    return s_registered;
}

} // namespace

std::unique_ptr<CEntEditSheetRun> CEntUi::CreateEditSheet(int, DWORD, LPCTSTR, LPARAM) { return nullptr; }

BOOL CEntUi::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CReg* pReg = RegisterOf(m_ent);
    CRecordNavigation* pDoc = pReg != nullptr ? CRecordNavigation::Of(pReg->GetDocument()) : nullptr;
    const int nRecord = m_ent.GetRecordNumber();
    if (pReg != nullptr && nRecord >= 0 && (nID == ID_RECORD_GOTO || nID == ID_RECORD_UPDATE_LINKED)) {
        // CN_COMMAND without pHandlerInfo is a real command; an enabling query or a handler lookup
        // is answered TRUE without opening anything.
        if (nCode == CN_COMMAND && pHandlerInfo == nullptr && pDoc != nullptr) {
            if (nID == ID_RECORD_GOTO)
                pDoc->GotoEnt(pReg->GetRegisterPosition(), DWORD(nRecord));
            else
                pDoc->UpdateEnt(pReg->GetRegisterPosition(), DWORD(nRecord));
        }
        return TRUE;
    }
    // A link's own command goes to the record the link points at.
    const CEntConfig* pConfig = m_ent.GetConfig();
    // Zero is kept out so that a link field whose command is 0 cannot match it.
    if (pReg != nullptr && pConfig != nullptr && nID != 0)
        for (INT_PTR i = 0; i < pConfig->m_linkFields.GetSize(); ++i) {
            const EField nLink = pConfig->m_linkFields[i];
            if (pConfig->GetLinkCommand(nLink) != nID)
                continue;
            const DWORD nLinked = m_ent.GetRefField(nLink);
            CReg* pTarget = pReg->GetRegisterAt(pConfig->GetLinkTargetReg(pConfig->GetLinkSlotOfField(nLink)));
            // An unset link ends the search here: FALSE is returned without trying later link
            // fields or the message map.
            if (nLinked == NO_RECORD || pTarget == nullptr)
                return FALSE;
            if (nCode == CN_COMMAND && pHandlerInfo == nullptr && pDoc != nullptr)
                pDoc->GotoEnt(pTarget->GetRegisterPosition(), nLinked);
            return TRUE;
        }
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void RegisterEntUi(const CRuntimeClass* pRecordClass, PFN_CREATE_ENT_UI pfnCreate)
{
    // Replacing in place keeps one entry per class.
    for (auto& entry : Registered()) {
        if (entry.first == pRecordClass) {
            entry.second = pfnCreate;
            return;
        }
    }
    Registered().emplace_back(pRecordClass, pfnCreate);
}

std::unique_ptr<CEntUi> CreateEntUi(CEnt& ent)
{
    // The class is the outer loop, so the nearest registered class wins whatever the order of
    // registration. An entry with a null maker is passed over and the walk goes on to the base
    // class.
    for (const CRuntimeClass* pClass = ent.GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        for (const auto& [pRegistered, pfnCreate] : Registered())
            if (pRegistered == pClass && pfnCreate != nullptr)
                return pfnCreate(ent);
    return std::make_unique<CEntUi>(ent);
}

BOOL RouteCmdToEnt(CEnt& ent, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The temporary object lives until OnCmdMsg has returned and is then destroyed, so nothing may
    // keep a pointer to it.
    return CreateEntUi(ent)->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL RouteCmdToEnt(CReg& reg, DWORD nRecord, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A record under change, or one a batch is changing, is not offered commands.
    CRegDocBase* pDoc = reg.GetDocument();
    if (nRecord > 0xFFFFF || !reg.IsAllocated(nRecord) || reg.IsChangeOpen() ||
        (pDoc != nullptr && pDoc->GetBatchCount() > 0))
        return FALSE;
    CEnt* pEnt = reg.GetEnt(nRecord);
    return pEnt != nullptr && RouteCmdToEnt(*pEnt, nID, nCode, pExtra, pHandlerInfo);
}

BOOL RouteCmdToPrototype(CReg& reg, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (reg.IsChangeOpen() || reg.GetPrototype() == nullptr)
        return FALSE;
    return RouteCmdToEnt(*reg.GetPrototype(), nID, nCode, pExtra, pHandlerInfo);
}
