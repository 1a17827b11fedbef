/*
 * Lets the user pick one contact from a record index and hands the choice to that contact's own
 * recently-used method. The first entry of the recent list in the settings supplies the starting
 * row: it is split into name parts, looked up as a contact and then located in the index. bEmail
 * picks the index, template, settings name, recent list and final call, so these choices must stay
 * in step.
 */
#include "document/contact_address_dlg.h"

#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "document/kn_doc_settings.h"
#include "record_ui/reg_index_dlg.h"
#include "records/contact_ent.h"
#include "storage/reg_index.h"

namespace {

// The newest entry's contact when it is still in the list; none otherwise.
DWORD NewestListedContact(CKnDoc* pDoc, const CRecentlyUsedItems& list, const char* pszIndex)
{
    CString strTitle, strForenames, strSurname, strAddress;
    if (list.GetCount() == 0 || !SplitRecentContactItem(list.GetAt(0), strTitle, strForenames, strSurname, strAddress))
        return NO_RECORD;
    const DWORD nContact = pDoc->FindContactByName(strTitle, strForenames, strSurname);
    const CRegIndex* pIndex = pDoc->GetContacts().FindIndexByName(pszIndex);
    // A contact can be found by name and yet not be in this index, so its position is tested too;
    // a negative one means not listed.
    return nContact != NO_RECORD && pIndex != nullptr && pIndex->FindPosition(nContact) >= 0 ? nContact : NO_RECORD;
}

} // namespace

BOOL ShowContactAddressDlg(CKnDoc* pDoc, BOOL bEmail, CWnd* pParent)
{
    const char* pszIndex = bEmail ? KN_DOC_EMAIL_INDEX : KN_DOC_WEBSITE_INDEX;
    CRegIndexDlg dialog(bEmail ? IDD_SEND_EMAIL : IDD_VISIT_WEBSITE, pParent);
    dialog.m_pIndex = pDoc->GetContacts().FindIndexByName(pszIndex);
    dialog.m_strSettingsName = bEmail ? "EmailAddresses" : "WebSites";
    const CKnDocSettings& settings = pDoc->GetKnDocSettings();
    const DWORD nNewest = NewestListedContact(pDoc, bEmail ? settings.m_emailAddresses : settings.m_webSites, pszIndex);
    // A record number here implies that the index was found under this same name, so m_pIndex is
    // not null.
    if (nNewest != NO_RECORD)
        dialog.m_nRow = dialog.m_pIndex->FindPosition(nNewest);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const DWORD nChosen = dialog.GetSelectedRecordNo();
    CReg& contacts = pDoc->GetContacts();
    const auto* pContact = nChosen != NO_RECORD && contacts.IsAllocated(nChosen)
                               ? dynamic_cast<const CContactEnt*>(contacts.GetEnt(nChosen))
                               : nullptr;
    if (pContact == nullptr)
        return FALSE;
    return bEmail ? pContact->AddToRecentEmailAddresses() : pContact->AddToRecentWebSites();
}
