/*
 * Finds and runs the handler for a command, a control notification or a user-interface update.
 * Message maps form a chain from the most derived class to its bases, and the empty map of
 * CCmdTarget ends it. OnCmdMsg unpacks the code, looks up an entry along that chain and then
 * either reports the handler or calls it with the arguments gathered in an AFX_MSGARGS.
 */
#include "platform/gui/cmd_target.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/cursor_wait.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null pfn is the end mark that FindMessageEntry stops at, as a map stores no
    // length.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

// The first match wins, so an entry of a derived class hides one of its base, and an earlier range
// hides a later entry for the same ID.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = HIWORD(static_cast<DWORD>(nCode));
    UINT nEntryCode = static_cast<UINT>(nCode);
    if (nMsg == WM_NOTIFY || nMsg == WM_REFLECT_BASE + WM_NOTIFY) {
        nEntryCode = LOWORD(static_cast<DWORD>(nCode));
    } else if (nMsg == WM_REFLECT_BASE + WM_COMMAND) {
        nEntryCode = LOWORD(static_cast<DWORD>(nCode));
    } else {
        nMsg = WM_COMMAND;
        // An update request is looked up under its full code; other codes are cut to their low
        // word.
        if (nCode != CN_UPDATE_COMMAND_UI)
            nEntryCode = LOWORD(static_cast<DWORD>(nCode));
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), nMsg, nEntryCode, nID);
    if (e == nullptr)
        return FALSE;
    // With pHandlerInfo the call is only a query: the handler is reported and not run.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pfn = e->pfn;
        return TRUE;
    }
    AFX_MSGARGS args{};
    args.message = nMsg;
    args.nID = nID;
    args.nCode = nCode;
    args.pExtra = pExtra;
    // For a notification pExtra must point to an AFX_NOTIFY, which is unpacked so that the handler
    // gets the header itself and a place for its result.
    if (nMsg == WM_NOTIFY || nMsg == WM_REFLECT_BASE + WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        args.pExtra = notify->pNMHDR;
        args.pResult = notify->pResult;
    }
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
        // An update handler was found: the item is not disabled for lack of one.
        static_cast<CCmdUI*>(pExtra)->m_bContinueRouting = FALSE;
        BOOL handled = e->pfn(this, args);
        // A handler that calls ContinueRouting sets the flag again, and the update then counts as
        // not handled.
        return handled && !static_cast<CCmdUI*>(pExtra)->m_bContinueRouting;
    }
    return e->pfn(this, args);
}

BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_DISPATCHFN pfn, void* pExtra)
{
    AFX_MSGARGS args{};
    args.message = WM_COMMAND;
    args.nID = nID;
    args.nCode = nCode;
    args.pExtra = pExtra;
    return pfn(pTarget, args);
}

void CCmdTarget::BeginWaitCursor() { AfxDoWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { AfxDoWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { AfxDoWaitCursor(0); }
