/*
 * Finds contacts and their e-mail or web addresses through the contact register's indexes, offers
 * the recently used ones in drop-down menus, and carries out a group of document commands. A
 * recent contact is kept as one encoded string, which the menu code decodes again to build its
 * items and to open the chosen address. Most commands hand straight on to a dialog or a document
 * method; the jump and the title style do their work here. The jump takes its text from a static
 * string, which must be set before the command runs.
 */
#include "document/kn_doc_cmds.h"

#include "document/cmd_line_jump.h"
#include "document/config_object.h"
#include "document/contact_address_dlg.h"
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "document/reg_doc_properties_dlg.h"
#include "document/reg_view_search.h"
#include "fields/ent_match_data.h"
#include "foundation/links.h"
#include "foundation/string_array_codec.h"
#include "foundation/text_utilities.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "records/contact_ent.h"
#include "storage/reg_index.h"
#include "ui/drop_down_menu_host.h"
#include "ui/my_menu.h"

#include <memory>
#include <vector>

CString CKnDocIndirectCmdLineJumpCmd::s_strJumpText;

// Packs the four texts behind a leading "a" that SplitRecentContactItem checks for, so the two
// functions must change together. A null part is stored as an empty string, which keeps the count
// at five.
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
    // Emptied before anything is checked, so a refused item leaves no text from an earlier call;
    // ShowRecentContactsMenu ignores the result and relies on this.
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

// A missing index counts as having no records, so the command that asks is simply disabled.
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
    // The match gives a position in the index, not a record number; GetEntNo turns one into the
    // other. A negative position means no match.
    const int nFound = pIndex->FindFirstMatch(condition, 0, NO_RECORD, 0);
    return nFound >= 0 ? pIndex->GetEntNo(nFound) : NO_RECORD;
}

namespace {

// The drop-down menu of one of the two lists; ids from 56000 map back to the entries
// that have an address.
void ShowRecentContactsMenu(CKnDoc* pDoc, BOOL bEmail)
{
    auto* pHost = dynamic_cast<CDropDownMenuHost*>(AfxGetMainWnd());
    if (pHost == nullptr)
        return;
    CKnDocSettings& settings = pDoc->GetKnDocSettings();
    CRecentlyUsedItems& stored = bEmail ? settings.m_emailAddresses : settings.m_webSites;
    // The positions gathered in `entries` refer to this copy, so they still fit when the choice is
    // looked up, even if the stored list has changed meanwhile.
    const CRecentlyUsedItems list = stored;
    CMyPopupMenu menu;
    pHost->PrepareDropDownMenu(&menu);
    std::vector<int> entries;
    CString strTitle, strForenames, strSurname, strAddress;
    for (int i = 0; i < list.GetCount(); ++i) {
        SplitRecentContactItem(list.GetAt(i), strTitle, strForenames, strSurname, strAddress);
        if (strAddress.IsEmpty())
            continue;
        CString strText;
        strText.Format("%s (%s)", LPCTSTR(JoinWithSpaces(strTitle, strForenames, strSurname)), LPCTSTR(strAddress));
        // A single "&" in a menu text marks the next letter as its shortcut; doubled, it is shown
        // as written, so "A & B" goes in as "A && B".
        strText.Replace("&", "&&");
        menu.AppendItem(MF_STRING, ID_DROP_DOWN_ITEM_FIRST + UINT(entries.size()), strText, -1,
                        bEmail ? ID_RECENT_EMAIL_ADDRESSES : ID_RECENT_WEB_SITES);
        // Maps menu order to list order. If item 1 of three has no address, items 0 and 2 get ids
        // 56000 and 56001 and `entries` holds {0, 2}; choosing the second line gives 1, which
        // leads back to item 2.
        entries.push_back(i);
    }
    if (entries.empty()) {
        ShowContactAddressDlg(pDoc, bEmail);
        return;
    }
    const int nChosen = pHost->TrackDropDownMenu(&menu);
    if (nChosen < 0 || nChosen >= int(entries.size()))
        return;
    const CString strEntry = list.GetAt(entries[size_t(nChosen)]);
    SplitRecentContactItem(strEntry, strTitle, strForenames, strSurname, strAddress);
    // The first entry is already in front, so the stored list is changed only for a later one.
    if (entries[size_t(nChosen)] != 0)
        stored.Add(strEntry);
    if (strAddress.IsEmpty())
        return;
    // The remembered address is outside input as the stored one is: checked and encoded.
    if (bEmail)
        OpenMailTo(strAddress, nullptr);
    else
        OpenWebSite(strAddress);
}

} // namespace

void CKnDoc::ShowRecentEmailAddressesMenu() { ShowRecentContactsMenu(this, TRUE); }

void CKnDoc::ShowRecentWebSitesMenu() { ShowRecentContactsMenu(this, FALSE); }

// ---- commands

BOOL CKnDocEmailAddressesCmd::IsEnabled() { return m_pTarget->HasEmailAddresses() && CCmd<CKnDoc>::IsEnabled(); }

void CKnDocEmailAddressesCmd::Execute() { ShowContactAddressDlg(m_pTarget, TRUE); }

BOOL CKnDocWebSitesCmd::IsEnabled() { return m_pTarget->HasWebSites() && CCmd<CKnDoc>::IsEnabled(); }

void CKnDocWebSitesCmd::Execute() { ShowContactAddressDlg(m_pTarget, FALSE); }

// Opens the menu of recently e-mailed contacts; it does not step back through records.
void CKnDocRecordBackDropDownCmd::Execute() { m_pTarget->ShowRecentEmailAddressesMenu(); }

void CKnDocRecordForwardDropDownCmd::Execute() { m_pTarget->ShowRecentWebSitesMenu(); }

void CRegDocDetectDatabasePropertiesCmd::Execute()
{
    CRegDocPropertiesDlg dialog(m_pTarget);
    dialog.DoModal();
}

void CRegDocClearHistoryFieldsCmd::Execute() { m_pTarget->ClearHistoryFields(); }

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
    // FindRecord supplies the index name along with the record, so the name is looked up only when
    // a record was found. A null index then covers both a failed search and an unknown name.
    CRegIndex* pIndex = nRecord != NO_RECORD ? pReg->FindIndexByName(strIndex) : nullptr;
    if (pIndex == nullptr)
        return;
    if (CRegViewSearch* pView = m_pTarget->FindRegViewSearch(jump.m_nRegister))
        pView->ActivateSearchView();
    // The current index and its remembered position are both set before the views are updated, so
    // that the update already meets the new place.
    pReg->SetCurrentIndexName(strIndex);
    pIndex->RememberPosition(nRecord);
    m_pTarget->UpdateAllViewsAndRecordHistory();
}

void CKnDocConfigureTitleHighlightStyleCmd::Execute()
{
    const CConfigObject* pCurrent = m_pTarget->GetTitleHighLight();
    if (pCurrent == nullptr)
        return;
    // The dialog edits a copy, so cancelling leaves the document's style untouched.
    std::unique_ptr<CConfigObject> pCopy(dynamic_cast<CConfigObject*>(pCurrent->Clone()));
    if (pCopy == nullptr || !pCopy->Edit(AfxGetMainWnd(), "Configure Champion Highlighting", FALSE, m_pTarget, 0))
        return;
    // Confirming without a change must not mark the database as modified.
    if (pCopy->IsEqual(pCurrent))
        return;
    // The document takes ownership of the copy. `pCurrent` points to the style being replaced and
    // must not be used after this.
    m_pTarget->SetTitleHighLight(std::move(pCopy));
    m_pTarget->SetModifiedFlag();
    // Only how titles are drawn changed: the trees of forms stay as they are.
    m_pTarget->UpdateAllViewsAndRecordHistory(1);
}

void CKnDocConfigureContactTitlesCmd::Execute()
{
    if (CKnDocConfigObjectMapMgr* pTitles = m_pTarget->GetContactTitles())
        pTitles->RunObjectsDlg(m_pTarget, nullptr, "");
}
