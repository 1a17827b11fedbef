#include "document/kn_doc_cmds.h"

#include "document/cmd_line_jump.h"
#include "document/contact_address_dlg.h"
#include "document/kn_doc.h"
#include "document/reg_doc_properties_dlg.h"
#include "document/reg_view_search.h"
#include "fields/ent_match_data.h"
#include "foundation/string_array_codec.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "records/contact_ent.h"
#include "storage/reg_index.h"

CString CKnDocIndirectCmdLineJumpCmd::s_strJumpText;

CString MakeRecentContactItem(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname, LPCTSTR pszAddress)
{
    CStringArray parts;
    for (LPCTSTR pszPart : {"a", pszTitle, pszForenames, pszSurname, pszAddress})
        parts.Add(pszPart != nullptr ? pszPart : "");
    return EncodeStringArray(parts);
}

BOOL SplitRecentContactItem(LPCTSTR pszItem, CString& strTitle, CString& strForenames, CString& strSurname,
                            CString& strAddress)
{
    strTitle.Empty();
    strForenames.Empty();
    strSurname.Empty();
    strAddress.Empty();
    CStringArray parts;
    if (pszItem == nullptr || !DecodeStringArray(pszItem, parts) || parts.GetSize() != 5 || parts[0] != "a")
        return FALSE;
    strTitle = parts[1];
    strForenames = parts[2];
    strSurname = parts[3];
    strAddress = parts[4];
    return TRUE;
}

// ---- the document's answers

namespace {

BOOL IndexHasRecords(CKnDoc* pDoc, const char* pszIndex)
{
    const CRegIndex* pIndex = pDoc->GetContacts().FindIndexByName(pszIndex);
    return pIndex != nullptr && pIndex->GetCount() > 0;
}

} // namespace

BOOL CKnDoc::HasEmailAddresses() { return IndexHasRecords(this, KN_DOC_EMAIL_INDEX); }

BOOL CKnDoc::HasWebSites() { return IndexHasRecords(this, KN_DOC_WEBSITE_INDEX); }

DWORD CKnDoc::FindContactByName(LPCTSTR pszTitle, LPCTSTR pszForenames, LPCTSTR pszSurname)
{
    CEntMatchData condition;
    MakeContactNameMatch(condition, pszTitle, pszForenames, pszSurname);
    // Inside a change only the unique index follows every record at once.
    const CRegIndex* pIndex = GetContacts().FindIndexByName(IsInTransaction() ? "d-uniq" : "s-c-unique");
    if (pIndex == nullptr)
        return NO_RECORD;
    const int nFound = pIndex->FindFirstMatch(condition, 0, NO_RECORD, 0);
    return nFound >= 0 ? pIndex->GetEntNo(nFound) : NO_RECORD;
}

// ---- commands

BOOL CKnDocEmailAddressesCmd::IsEnabled() { return m_pTarget->HasEmailAddresses() && CCmd<CKnDoc>::IsEnabled(); }

void CKnDocEmailAddressesCmd::Execute() { ShowContactAddressDlg(m_pTarget, TRUE); }

BOOL CKnDocWebSitesCmd::IsEnabled() { return m_pTarget->HasWebSites() && CCmd<CKnDoc>::IsEnabled(); }

void CKnDocWebSitesCmd::Execute() { ShowContactAddressDlg(m_pTarget, FALSE); }

void CRegDocDetectDatabasePropertiesCmd::Execute()
{
    CRegDocPropertiesDlg dialog(m_pTarget);
    dialog.DoModal();
}

void CKnDocIndirectCmdLineJumpCmd::Execute()
{
    // Not while a dialog of this program is open.
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && !pMain->IsWindowEnabled())
        return;
    CCmdLineJump jump;
    if (!jump.Parse(m_pTarget, s_strJumpText) || !jump.m_bIndirect)
        return;
    CString strIndex;
    const DWORD nRecord = jump.FindRecord(m_pTarget, strIndex);
    CReg* pReg = m_pTarget->GetReg(jump.m_nRegister);
    CRegIndex* pIndex = nRecord != NO_RECORD ? pReg->FindIndexByName(strIndex) : nullptr;
    if (pIndex == nullptr)
        return;
    if (CRegViewSearch* pView = m_pTarget->FindRegViewSearch(jump.m_nRegister))
        pView->ActivateSearchView();
    pReg->SetCurrentIndexName(strIndex);
    pIndex->RememberPosition(nRecord);
    m_pTarget->UpdateAllViewsAndRecordHistory();
}
