/*
 * Carries out the contact's own commands and decides when their menu items are live. Sending
 * e-mail and visiting a site both try to open the address first, then put the contact in the
 * document's recent list if the address passes the check. Adding an animal starts a new record in
 * the document's second register with its breeder or owner link already pointing at this contact.
 * The enable checks share one test for a stored contact, which the animal link relies on.
 */
#include "records/contact_ent_cmds.h"

#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "fields/ref_field_val.h"
#include "foundation/links.h"
#include "foundation/string_utils.h"
#include "record_ui/record_commands.h"
#include "records/contact_ent.h"
#include "records/ent_dlg_or_page_mixin.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

namespace {

CKnDoc* DocumentOf(const CEnt* pEnt)
{
    // A contact outside a register, or in a document of another class, gives null here; the
    // callers then leave the recent list alone but still open the address.
    const CReg* pReg = dynamic_cast<const CReg*>(pEnt->GetOwnerRegister());
    return pReg != nullptr ? dynamic_cast<CKnDoc*>(pReg->GetDocument()) : nullptr;
}

// A contact of the register, not its prototype record.
BOOL IsStoredContact(const CContactEnt* pContact)
{
    const CReg* pReg = dynamic_cast<const CReg*>(pContact->GetOwnerRegister());
    return pReg != nullptr && pReg->GetPrototype() != pContact && pContact->GetRecordNumber() >= 0;
}

} // namespace

// Only an address that would be opened again is remembered (a refused one is named in a
// warning); whether the mail program or browser then starts is the desktop's business.

BOOL CContactEnt::AddToRecentEmailAddresses() const
{
    const CString strAddress = GetTextField(c_stremail_email);
    const BOOL bOpened = OpenMailTo(strAddress, nullptr);
    // Only the check uses the trimmed copy. The recent list gets the text as the field holds it,
    // and the validity check, not bOpened, decides whether it is added.
    CString strTrimmed = strAddress;
    TrimString(strTrimmed);
    CKnDoc* pDoc = DocumentOf(this);
    if (pDoc != nullptr && IsValidEmailAddress(strTrimmed))
        pDoc->AddRecentEmailAddress(GetTextField(c_str_title), GetTextField(c_str_forename),
                                    GetTextField(c_str_surname), strAddress);
    return bOpened;
}

BOOL CContactEnt::AddToRecentWebSites() const
{
    const CString strSite = GetTextField(c_strwebsite_website);
    const BOOL bOpened = OpenWebSite(strSite);
    CKnDoc* pDoc = DocumentOf(this);
    if (pDoc != nullptr && !MakeCheckedWebLink(strSite).IsEmpty())
        pDoc->AddRecentWebSite(GetTextField(c_str_title), GetTextField(c_str_forename), GetTextField(c_str_surname),
                               strSite);
    return bOpened;
}

BOOL CContactEntAddressCmd::IsEnabled()
{
    // The stored test comes first, so the prototype record is turned down before its fields are
    // looked at.
    return IsStoredContact(m_pTarget) &&
           !m_pTarget->IsFieldMissing(IsEmail() ? c_stremail_email : c_strwebsite_website) &&
           CCmd<CContactEnt>::IsEnabled();
}

void CContactEntSendEmailCmd::Execute() { m_pTarget->AddToRecentEmailAddresses(); }

void CContactEntVisitWebSiteCmd::Execute() { m_pTarget->AddToRecentWebSites(); }

BOOL CContactEntCreateAnimalCmd::IsEnabled() { return IsStoredContact(m_pTarget) && CCmd<CContactEnt>::IsEnabled(); }

void CContactEntCreateAnimalCmd::Execute()
{
    const CReg* pContacts = dynamic_cast<const CReg*>(m_pTarget->GetOwnerRegister());
    CRegDocBase* pDoc = pContacts != nullptr ? pContacts->GetDocument() : nullptr;
    // Contacts are register 0 and animals register 1, so a document with fewer than two registers
    // has nowhere to put the animal and the command ends quietly.
    CReg* pAnimals = pDoc != nullptr && pDoc->GetRegCount() > 1 ? pDoc->GetReg(1) : nullptr;
    if (pAnimals == nullptr)
        return;
    const BOOL bBred = m_nID == ID_CONTACT_ADD_ANIMAL_BRED;
    CFieldValArray presets;
    auto* pLink = new CRefFieldVal(bBred ? a_refcontact_breeder : a_refcontact_owner);
    // The link holds the contact's record number, which is why IsEnabled insists on a number of 0
    // or more: -1 would turn into 4294967295 in this cast.
    pLink->SetValue(DWORD(m_pTarget->GetRecordNumber()));
    presets.Add(pLink);
    // Passed by reference, so a batch the call leaves here lasts until this method returns.
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    NewEntFromTemplate(*pAnimals, nullptr, &presets, bBred ? ENTSHEET_BREEDER_FIXED : ENTSHEET_OWNER_FIXED, 0, pBatch);
}
