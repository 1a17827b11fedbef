// Moving between the places the user has looked at: a record shown in its register's
// record view, Go Back and Go Forward through the history.
#include "document/reg_doc.h"
#include "document/reg_view_search.h"
#include "fields/ent_config.h"
#include "platform/gui/window_api.h"
#include "record_ui/record_commands.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/message_box.h"

namespace {

// The five places take, in order, the register's singular noun, the record's name, the noun again,
// the shown title of the index now displayed and that of the index to switch to, so GotoEnt must
// pass its arguments in this order.
const char kNotInActiveIndex[] =
    "The %s '%s' is not included in the active %s index, '%s'.\n\nIf you proceed to this record, Stirpex will "
    "automatically display the '%s' index.\n\nDo you want to continue?";

} // namespace

// Works out a target index before touching the view, so each FALSE return leaves the display as it
// was. A null index name means the displayed index, and a record number of NO_RECORD or above
// means that just the index is wanted.
BOOL CRegDoc::GotoEnt(int nRegister, LPCTSTR pszIndexName, DWORD nRecord)
{
    CRegViewSearch* pView = FindRegViewSearch(nRegister);
    CReg* pReg = pView != nullptr ? pView->GetSearchRegister() : nullptr;
    CRegIndex* pCurrent = pView != nullptr ? pView->GetDisplayedIndex() : nullptr;
    if (pReg == nullptr || pCurrent == nullptr)
        return FALSE;
    const BOOL bNamed = pszIndexName != nullptr;
    const BOOL bRecord = nRecord < NO_RECORD;
    if (bRecord && !pReg->IsAllocated(nRecord))
        return FALSE;
    CRegIndex* pTarget = bNamed ? pReg->FindIndexByName(pszIndexName) : pCurrent;
    // A record that is missing from the wanted index, or whose named index no longer exists, is
    // looked for in the fallback index instead. Without a record there is no fallback, and an
    // unknown name fails at the next test.
    if (bRecord && (pTarget == nullptr || pTarget->FindPosition(nRecord) < 0))
        pTarget = pReg->FindIndexByName("");
    if (pTarget == nullptr || (bRecord && pTarget->FindPosition(nRecord) < 0))
        return FALSE;
    if (pTarget != pCurrent) {
        // The question is for callers that named no index. A named index, as ShowHistoryElt
        // passes, is switched to without asking, and so is a move away from "subset".
        if (!bNamed) {
            if (!bRecord)
                return FALSE;
            if (pCurrent->GetName() != "subset") {
                const CEntConfig* pConfig = pReg->GetConfig();
                const CString strWord = pConfig != nullptr ? pConfig->m_strSingular : CString();
                CString strQuestion;
                strQuestion.Format(kNotInActiveIndex, LPCTSTR(strWord), LPCTSTR(pReg->GetRecordName(nRecord)),
                                   LPCTSTR(strWord), LPCTSTR(pCurrent->GetShownTitle()),
                                   LPCTSTR(pTarget->GetShownTitle()));
                // The finished question goes in as an argument of "%s", so a percent sign in a
                // record's name or an index title is not read as a format code.
                if (!AskYesNo("PromptGotoNonActiveIndex", 0, "%s", LPCTSTR(strQuestion)))
                    return FALSE;
            }
        }
        pView->ShowIndex(pTarget);
    }
    // Suppression covers just the activation here; the selection and update below run with the
    // history on again. ActivateRegView keeps it suppressed through its update as well.
    m_history.Suppress();
    pView->ActivateSearchView();
    m_history.Unsuppress();
    if (bRecord)
        pView->SelectPosition(pTarget->FindPosition(nRecord));
    else
        pView->ResetSelectedPosition();
    pView->UpdateSearchView();
    pView->FocusIndexList();
    return TRUE;
}

BOOL CRegDoc::ActivateRegView(int nRegister)
{
    CRegViewSearch* pView = FindRegViewSearch(nRegister);
    if (pView == nullptr)
        return FALSE;
    m_history.Suppress();
    pView->ActivateSearchView();
    pView->UpdateSearchView();
    m_history.Unsuppress();
    pView->FocusIndexList();
    return TRUE;
}

// Gives the lowest register position that has a search view, whichever view has the focus, or -1
// when no register has one.
int CRegDoc::GetActiveRegIndex()
{
    for (int i = 0; i < GetRegCount(); ++i)
        if (FindRegViewSearch(i) != nullptr)
            return i;
    return -1;
}

void CRegDoc::GoToHistoryPosition(int i)
{
    if (i < 0 || i >= m_history.GetCount())
        return;
    CRegDocHistoryElt shown;
    // At the newest end of the history the place now on screen is handed over first, so that Go
    // Forward can come back to it. With 3 entries this happens from position 2 upwards; at
    // position 1 the user is already inside the history and nothing is added.
    if (m_history.GetPosition() >= m_history.GetCount() - 1 && GetActivePlace(shown))
        m_history.AddHistoryElt(shown);
    m_history.SetPosition(i);
    ShowHistoryElt(m_history.GetAt(i));
    m_history.TrimHistory();
}

void CRegDoc::ShowHistoryElt(const CRegDocHistoryElt& entry)
{
    if (entry.m_nRegister < 0 || entry.m_nRegister >= GetRegCount()) {
        MessageBeep(MB_OK);
        return;
    }
    // The entry may be a reference into m_history itself, so it is copied before the calls below
    // can change the history under it.
    const CRegDocHistoryElt copy = entry;
    m_history.ClearLastPlace();
    GotoEnt(copy.m_nRegister, copy.m_strIndex, copy.m_nRecord);
}

// A record deleted since the visit gets the same "empty" text as a place without a record. An
// index that no longer exists shows as an empty pair of quotes.
CString CRegDoc::GetHistoryEltText(const CRegDocHistoryElt& entry)
{
    if (entry.m_nRegister < 0 || entry.m_nRegister >= GetRegCount())
        return CString();
    CReg* pReg = GetReg(entry.m_nRegister);
    CString strText;
    if (entry.m_nRecord < NO_RECORD && pReg->IsAllocated(entry.m_nRecord)) {
        strText = pReg->GetRecordName(entry.m_nRecord);
    } else {
        const CRegIndex* pIndex = pReg->FindIndexByName(entry.m_strIndex);
        strText.Format("'%s' index - empty", pIndex != nullptr ? LPCTSTR(pIndex->GetShownTitle()) : "");
    }
    // Windows menus take a single & as the mark of an access key, so it is doubled to show as
    // itself.
    strText.Replace("&", "&&");
    return strText;
}

BOOL CRegDoc::UpdateEnt(int nRegister, DWORD nRecord) { return UpdateRecordInDocument(*this, nRegister, nRecord); }
