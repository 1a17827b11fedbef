/*
 * Keeps one box of the ancestor tree in step with the page's shared ancestor data. A choice goes
 * into the data through SetRecord, keyed by the child's record, and comes back to the boxes
 * through RefreshFromMaps, which starts at the sire and dam and walks from each box to its
 * father's and mother's. The links between boxes, the data pointer and the root record must be set
 * before the first SetRecord, since they decide where a choice is stored.
 */
#include "records/ancestor_ref_ctrls.h"

#include "fields/ent_config.h"
#include "foundation/term_expansion.h"
#include "records/ancestor_entry_data.h"
#include "storage/reg.h"

#include <vector>

namespace {

// The generations of ancestors the page shows, and one more so that choosing an
// ancestor knows whether its parents have parents.
constexpr int kGenerationsKnown = 5;

} // namespace

CAncestorRefCtrls::CAncestorRefCtrls()
    : m_bAutoRefresh(TRUE), m_pChild(nullptr), m_pFather(nullptr), m_pMother(nullptr), m_pSire(nullptr),
      m_pDam(nullptr), m_nRootRecord(NO_RECORD), m_pData(nullptr), m_pPage(nullptr), m_nGeneration(-1)
{}

DWORD CAncestorRefCtrls::GetChildRecord() const { return m_pChild != nullptr ? m_pChild->GetRecord() : m_nRootRecord; }

void CAncestorRefCtrls::SetRecord(DWORD nRecord)
{
    CAnimalRefCtrls::SetRecord(nRecord);
    if (m_pData == nullptr)
        return;
    const DWORD nChild = GetChildRecord();
    if (nChild != NO_RECORD) {
        if (IsFatherGroup())
            m_pData->SetKnownFather(nChild, m_nRecord);
        else
            m_pData->SetKnownMother(nChild, m_nRecord);
        // The farther back the box stands, the fewer generations are read: 5 for a parent
        // (generation 0), 2 for a great-great-grandparent (5 - 3).
        if (m_nRecord != NO_RECORD)
            m_pData->LoadKnownParents(m_nRecord, kGenerationsKnown - m_nGeneration);
    }
    if (!m_bAutoRefresh)
        return;
    m_pData->RebuildChildren();
    if (m_pSire != nullptr)
        m_pSire->RefreshFromMaps();
    if (m_pDam != nullptr)
        m_pDam->RefreshFromMaps();
}

void CAncestorRefCtrls::RefreshFromMaps()
{
    const DWORD nChild = GetChildRecord();
    DWORD nRecord = NO_RECORD;
    if (nChild != NO_RECORD && m_pData != nullptr) {
        if (IsFatherGroup())
            m_pData->FindKnownFather(nChild, nRecord);
        else
            m_pData->FindKnownMother(nChild, nRecord);
    }
    // The base class's SetRecord is called, not this class's, so showing a record neither writes
    // it back to the data nor starts another refresh of the tree.
    CAnimalRefCtrls::SetRecord(nRecord);
    // Leaving out the child and its descendants keeps an animal from becoming its own ancestor
    // through this list.
    m_excluded.clear();
    if (nChild != NO_RECORD && m_pData != nullptr) {
        m_excluded.insert(nChild);
        std::vector<DWORD> descendants;
        m_pData->CollectDescendants(nChild, descendants);
        m_excluded.insert(descendants.begin(), descendants.end());
    }
    if (m_pFather != nullptr)
        m_pFather->RefreshFromMaps();
    if (m_pMother != nullptr)
        m_pMother->RefreshFromMaps();
}

void CAncestorRefCtrls::RefreshButtons()
{
    // The sire and dam have no child box, so they are not disabled here.
    if (m_pChild == nullptr || m_pChild->GetRecord() != NO_RECORD) {
        CAnimalRefCtrls::RefreshButtons();
        return;
    }
    for (CWnd* pButton : std::initializer_list<CWnd*>{&m_selectButton, &m_clearButton, &m_detailsButton, &m_newButton})
        if (pButton->GetSafeHwnd() != nullptr)
            pButton->EnableWindow(FALSE);
}

CString CAncestorRefCtrls::DescribeRole()
{
    CString role = ExpandTermsText(IsFatherGroup() ? "~Father~" : "~Mother~");
    const DWORD nChild = GetChildRecord();
    if (nChild != NO_RECORD && m_pTarget != nullptr && m_pTarget->IsAllocated(nChild))
        role += " of " + m_pTarget->GetRecordName(nChild);
    return role;
}

CString CAncestorRefCtrls::GetDetailsCaption() { return DescribeRole(); }

CString CAncestorRefCtrls::GetNewCaption() { return DescribeRole(); }
