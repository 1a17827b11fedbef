#include "records/contact_ent_cmds.h"

#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "foundation/links.h"
#include "foundation/string_utils.h"
#include "records/contact_ent.h"
#include "storage/reg.h"

BEGIN_MESSAGE_MAP(CContactEnt, CEnt)
    ON_CMD(ID_CONTACT_SEND_EMAIL, CContactEntSendEmailCmd, CMDKIND_PLAIN)
    ON_CMD(ID_CONTACT_VISIT_WEBSITE, CContactEntVisitWebSiteCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

namespace {

CKnDoc* DocumentOf(const CEnt* pEnt)
{
    const CReg* pReg = dynamic_cast<const CReg*>(pEnt->GetOwnerRegister());
    return pReg != nullptr ? dynamic_cast<CKnDoc*>(pReg->GetDocument()) : nullptr;
}

} // namespace

// Only an address that would be opened again is remembered (a refused one is named in a
// warning); whether the mail program or browser then starts is the desktop's business.

BOOL CContactEnt::AddToRecentEmailAddresses() const
{
    const CString strAddress = GetTextField(c_stremail_email);
    const BOOL bOpened = OpenMailTo(strAddress, nullptr);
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
    const CReg* pReg = dynamic_cast<const CReg*>(m_pTarget->GetOwnerRegister());
    if (pReg != nullptr && pReg->GetPrototype() == m_pTarget)
        return FALSE;
    return !m_pTarget->IsFieldMissing(IsEmail() ? c_stremail_email : c_strwebsite_website) &&
           CCmd<CContactEnt>::IsEnabled();
}

void CContactEntSendEmailCmd::Execute() { m_pTarget->AddToRecentEmailAddresses(); }

void CContactEntVisitWebSiteCmd::Execute() { m_pTarget->AddToRecentWebSites(); }
