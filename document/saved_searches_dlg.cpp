/*
 * Lets the user organise a register's saved searches on a working copy. The base dialog deals in
 * names and texts, so each search crosses between m_searches and the edit object through
 * m_exchange: OnBeforeLoadObject fills the slot before LoadFromString takes from it, and
 * SaveToString fills it before the added, duplicated or updated handler stores it. Organise writes
 * the copy back to the register after OK.
 */
#include "document/saved_searches_dlg.h"

#include "foundation/term_expansion.h"
#include "record_ui/reg_index_data_sheet.h"
#include "storage/reg.h"

namespace {

// The text the list dialog keeps for every saved search: the search itself travels
// through the exchange slot.
const char kPlaceholderText[] = "fred";

} // namespace

// Gives the class the run-time creation that the dialog's constructor relies on when it sets
// m_pKindClass.
IMPLEMENT_DYNCREATE(CSavedSearchesDlgEditObj, CConfigObject)

CCloneableObject* CSavedSearchesDlgEditObj::Clone() const
{
    auto* pCopy = new CSavedSearchesDlgEditObj;
    pCopy->m_nObjectValue = m_nObjectValue;
    pCopy->m_search = m_search;
    pCopy->m_pDialog = m_pDialog;
    return pCopy;
}

BOOL CSavedSearchesDlgEditObj::IsEqual(const CCloneableObject* pOther) const
{
    // The cast yields null for a null pointer as well as for another class, so both compare as
    // unequal.
    const auto* pEdit = dynamic_cast<const CSavedSearchesDlgEditObj*>(pOther);
    return pEdit != nullptr && pEdit->m_nObjectValue == m_nObjectValue && pEdit->m_pDialog == m_pDialog &&
           m_search.IsEqual(&pEdit->m_search);
}

CString CSavedSearchesDlgEditObj::SaveToString() const
{
    // Although const, this changes the dialog: the search lands in the exchange slot. The returned
    // text is the same for every search, so it cannot tell two of them apart.
    if (m_pDialog != nullptr)
        m_pDialog->m_exchange = m_search;
    return kPlaceholderText;
}

BOOL CSavedSearchesDlgEditObj::LoadFromString(const char*)
{
    // Without a dialog the object ends up blank and the load still succeeds.
    Reset();
    if (m_pDialog != nullptr)
        m_search = m_pDialog->m_exchange;
    return TRUE;
}

BOOL CSavedSearchesDlgEditObj::Edit(CWnd* pParent, const char* pszCaption, BOOL bNew, CObject* pOwner, int)
{
    CReg* pReg = dynamic_cast<CReg*>(pOwner);
    CString strTitle = pszCaption != nullptr ? pszCaption : "";
    // An existing search is titled by its selected name, but a caption that starts with the nine
    // letters "Duplicate" is kept, as is the caption for a new search.
    if (!bNew && m_pDialog != nullptr && strTitle.Left(9) != "Duplicate")
        strTitle = "Saved Search '" + m_pDialog->GetSelectedName() + "'";
    CRegIndexDataPropertySheet sheet(pReg, strTitle, pParent);
    sheet.SetData(m_search.m_condition, m_search.m_sortOrder, m_search.m_columns);
    if (sheet.DoModal() != IDOK)
        return FALSE;
    // The search takes the sheet's parts only after OK.
    m_search.m_condition = sheet.GetCondition();
    m_search.m_sortOrder = sheet.GetOrder();
    m_search.m_columns.Copy(sheet.GetColumns());
    return TRUE;
}

CSavedSearchesDlg::CSavedSearchesDlg(CReg* pReg, CWnd* pParent)
    : CRegConfigObjectsDlg(pReg, IDD_SAVED_SEARCHES, pParent, 0)
{
    m_pKindClass = RUNTIME_CLASS(CSavedSearchesDlgEditObj);
    m_strKindName = "Saved Search";
    m_strKindNamePlural = "Saved Searches";
    m_strButtonWord = "Search";
    m_strCaptionFormat = ExpandTermsText("~Organise~ %s");
    m_nHelpId = 716;
    m_nMaxCount = CSavedSearch::MAX_SAVED_SEARCHES;
    m_bExtendedNames = TRUE;
    m_bPlainList = TRUE;
    if (pReg == nullptr)
        return;
    // The base dialog's maps and m_searches are filled together under the same names; the handlers
    // below find a search by that name, so the two must stay in step.
    for (INT_PTR i = 0; i < pReg->GetSavedSearches().GetSize(); ++i) {
        const CSavedSearch& search = *pReg->GetSavedSearch(int(i));
        m_searches.push_back(search);
        m_texts.SetAt(search.m_strName, kPlaceholderText);
        m_values.SetAt(search.m_strName, -1);
    }
}

BOOL CSavedSearchesDlg::Organise(CReg* pReg, CWnd* pParent)
{
    if (pReg == nullptr)
        return FALSE;
    CSavedSearchesDlg dialog(pReg, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    COwningObArray& searches = pReg->GetSavedSearches();
    // The register's own objects go first. This is possible because m_searches holds copies by
    // value, not pointers into the register.
    searches.DeleteAll();
    for (const CSavedSearch& search : dialog.m_searches) {
        if (int(searches.GetSize()) < CSavedSearch::MAX_SAVED_SEARCHES)
            searches.Add(new CSavedSearch(search));
    }
    return TRUE;
}

void CSavedSearchesDlg::OnScratchObjectCreated()
{
    // Without this link SaveToString and LoadFromString would skip the exchange slot and the
    // search would be lost.
    if (auto* pEdit = dynamic_cast<CSavedSearchesDlgEditObj*>(GetScratchObject()))
        pEdit->m_pDialog = this;
}

CSavedSearch* CSavedSearchesDlg::Find(const char* pszName)
{
    // The pointer returned points into the vector, so it must not be kept across an add or a
    // delete.
    for (CSavedSearch& search : m_searches) {
        if (search.m_strName == pszName)
            return &search;
    }
    return nullptr;
}

void CSavedSearchesDlg::OnBeforeLoadObject(const char* pszName)
{
    const CSavedSearch* pSearch = Find(pszName);
    // An unknown name loads a blank search, not whatever the slot still held from the one before.
    m_exchange = pSearch != nullptr ? *pSearch : CSavedSearch();
}

void CSavedSearchesDlg::OnObjectAdded(const char* pszName)
{
    CSavedSearch search = m_exchange;
    // The slot may carry the name of the search it was loaded from, so the new name is set after
    // the copy.
    search.m_strName = pszName;
    m_searches.push_back(search);
}

// The source name is not needed, because the content comes from the exchange slot.
void CSavedSearchesDlg::OnObjectDuplicated(const char*, const char* pszName) { OnObjectAdded(pszName); }

void CSavedSearchesDlg::OnObjectUpdated(const char* pszName)
{
    // Overwriting in place keeps the search's position in the order; the assignment also replaces
    // the name, which is therefore set again.
    if (CSavedSearch* pSearch = Find(pszName)) {
        *pSearch = m_exchange;
        pSearch->m_strName = pszName;
    }
}

void CSavedSearchesDlg::OnObjectRenamed(const char* pszOld, const char* pszNew)
{
    if (CSavedSearch* pSearch = Find(pszOld))
        pSearch->m_strName = pszNew;
}

void CSavedSearchesDlg::OnObjectDeleted(const char* pszName)
{
    for (auto it = m_searches.begin(); it != m_searches.end(); ++it) {
        if (it->m_strName == pszName) {
            m_searches.erase(it);
            // Erasing invalidates the iterator, so the loop must end here.
            return;
        }
    }
}
