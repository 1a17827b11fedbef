/*
 * Keeps a kind's objects as two parallel maps, name to text and name to value, and carries them to
 * and from the archive. Changes go to both maps together, and Reconcile restores the match after
 * reading, when a file may disagree. The user operations pass the maps to the kind's installed
 * functions and call SetModified when those report success; the list dialog instead edits copies
 * that are taken over on OK.
 */
#include "document/config_object_map_mgr.h"

#include "document/config_objects_dlg.h"
#include "foundation/packed_text.h"

#include <memory>

// The storage engine's collection interface carries no run-time class of its own.
IMPLEMENT_DYNAMIC(CConfigObjectMapMgr, CObject)

namespace {

// Applied to each text on its way to the archive; LoadedText undoes it on reading. The maps in
// memory hold plain text.
CString StoredText(const char* pszText) { return EncodePackedText(pszText); }
CString LoadedText(const char* pszStored) { return DecodePackedText(pszStored); }

} // namespace

CConfigObjectMapMgr::CConfigObjectMapMgr(UINT nHashSize)
    : m_pfnAskNewName(nullptr), m_pfnAddWithEditor(nullptr), m_pfnEditByName(nullptr), m_pfnExchangeName(nullptr),
      m_pfnOfferToAdd(nullptr), m_pfnExchangeRefCtrls(nullptr), m_pfnDefaultText(nullptr), m_nHashSize(nHashSize)
{
    m_texts.InitHashTable(nHashSize);
    m_values.InitHashTable(nHashSize);
}

CConfigObjectMapMgr::~CConfigObjectMapMgr() = default;

CRegCollection* CConfigObjectMapMgr::CreateEmpty() const { return new CConfigObjectMapMgr(m_nHashSize); }

void CConfigObjectMapMgr::SwapContents(CRegCollection& other)
{
    // Checked before anything moves, so a collection of another class throws with both sides
    // unchanged. Only the maps change places; the kind's functions, names and hash size stay with
    // each collection.
    auto* pOther = dynamic_cast<CConfigObjectMapMgr*>(&other);
    if (pOther == nullptr)
        AfxThrowInvalidArgException();
    m_texts.Swap(pOther->m_texts);
    m_values.Swap(pOther->m_values);
}

void CConfigObjectMapMgr::RemoveAll()
{
    m_texts.RemoveAll();
    m_values.RemoveAll();
}

void CConfigObjectMapMgr::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Fills the place of the legacy map, which the reading side takes first whatever the
        // version.
        ar.WriteCount(0);
        ar << FORMAT_VERSION;
        SerializeIntMap(m_values, ar);
        SerializeStringMap(m_texts, ar, StoredText, nullptr);
        return;
    }
    // The legacy map has to be read before the branch, because it comes first in every format. For
    // an empty current collection, 00 00 is this map, 01 00 the version, and the next two pairs
    // the empty value and text maps.
    CNamedStringMap legacy;
    SerializeStringMap(legacy, ar);
    RemoveAll();
    if (!ar.m_bDocHeaderV2) {
        // Files of the first formats keep only the legacy map, with plain texts; its
        // objects are carried over, their values not set.
        m_texts = legacy;
        POSITION pos = m_texts.GetStartPosition();
        while (pos != nullptr) {
            CString strName;
            CString strText;
            m_texts.GetNextAssoc(pos, strName, strText);
            // Gives every carried-over name an entry in the value map too, so both maps hold the
            // same names without a Reconcile.
            m_values.SetAt(strName, -1);
        }
        return;
    }
    WORD nVersion = 0;
    ar >> nVersion;
    SerializeIntMap(m_values, ar);
    // Version 1 and above store packed texts after the values. Version 0 has no such map, so
    // reading one here would run into the data that follows.
    if (nVersion >= 1)
        SerializeStringMap(m_texts, ar, nullptr, LoadedText);
    else
        m_texts = legacy;
    Reconcile();
}

// Drops names found in only one map. With texts for A and B and values for B and C, the first pass
// removes A, the second C, and B remains.
void CConfigObjectMapMgr::Reconcile()
{
    // Names are gathered first and removed after the walk, so that no entry is deleted while the
    // position still points into the map.
    CStringArray orphans;
    POSITION pos = m_texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        m_texts.GetNextAssoc(pos, strName, strText);
        int nValue = 0;
        if (!m_values.Lookup(strName, nValue))
            orphans.Add(strName);
    }
    for (INT_PTR i = 0; i < orphans.GetSize(); ++i)
        m_texts.RemoveKey(orphans[i]);
    // The list is used again for the second pass and must not carry over names from the first.
    orphans.RemoveAll();
    pos = m_values.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        int nValue = 0;
        m_values.GetNextAssoc(pos, strName, nValue);
        CString strText;
        if (!m_texts.Lookup(strName, strText))
            orphans.Add(strName);
    }
    for (INT_PTR i = 0; i < orphans.GetSize(); ++i)
        m_values.RemoveKey(orphans[i]);
}

void CConfigObjectMapMgr::AddBuiltInObjects(CObject*) {}

void CConfigObjectMapMgr::GetFixedNames(CStringArray& names) const { names.RemoveAll(); }

void CConfigObjectMapMgr::GetInternalNames(CStringArray& names) const { GetFixedNames(names); }

void CConfigObjectMapMgr::SetModified(CObject*) {}

void CConfigObjectMapMgr::SetObject(LPCTSTR pszName, const CString& strText, int nObjectValue)
{
    m_texts.SetAt(pszName, strText);
    m_values.SetAt(pszName, nObjectValue);
}

BOOL CConfigObjectMapMgr::HasObject(LPCTSTR pszName) const
{
    CString strText;
    return m_texts.Lookup(pszName, strText);
}

void CConfigObjectMapMgr::RemoveObject(LPCTSTR pszName)
{
    m_texts.RemoveKey(pszName);
    m_values.RemoveKey(pszName);
}

void CConfigObjectMapMgr::CopyFrom(const CConfigObjectMapMgr& other)
{
    m_texts = other.m_texts;
    m_values = other.m_values;
}

// ---- the user interface of the kind

CConfigObjectsDlg* CConfigObjectMapMgr::CreateObjectsDlg(CWnd*, CObject*) { return nullptr; }

BOOL CConfigObjectMapMgr::RunObjectsDlg(CObject* pOwner, CString* pstrSelected, const char* pszInitialName)
{
    // The pointer frees the dialog on every way out, including Cancel. A kind without a list
    // dialog gives null and ends here.
    std::unique_ptr<CConfigObjectsDlg> pDialog(CreateObjectsDlg(nullptr, pOwner));
    if (pDialog == nullptr)
        return FALSE;
    GetFixedNames(pDialog->m_fixedNames);
    GetInternalNames(pDialog->m_internalNames);
    // The dialog gets copies, so Cancel needs no undoing.
    pDialog->m_texts = m_texts;
    pDialog->m_values = m_values;
    pDialog->m_strInitialName = pszInitialName != nullptr ? pszInitialName : "";
    if (pDialog->DoModal() != IDOK)
        return FALSE;
    // Set on every OK, even when no object was changed.
    if (pstrSelected != nullptr)
        *pstrSelected = pDialog->m_strSelectedName;
    BOOL bChanged = FALSE;
    // Each map is compared on its own, since a value can change while the texts stay equal. An OK
    // without changes leaves the owner unmarked, yet the method still answers TRUE.
    if (!(pDialog->m_texts == m_texts)) {
        m_texts = pDialog->m_texts;
        bChanged = TRUE;
    }
    if (!(pDialog->m_values == m_values)) {
        m_values = pDialog->m_values;
        bChanged = TRUE;
    }
    if (bChanged)
        SetModified(pOwner);
    return TRUE;
}

// The answer comes back in strName; unlike the operations below, success here does not mark the
// owner modified.
BOOL CConfigObjectMapMgr::AskNewObjectName(CString& strName, CWnd* pParent, int nExtra)
{
    return m_pfnAskNewName != nullptr &&
           m_pfnAskNewName(m_strKindName, strName, pParent, m_texts, m_values, m_pfnDefaultText, nExtra);
}

BOOL CConfigObjectMapMgr::AddObjectWithEditor(const char* pszName, CWnd* pParent, CObject* pOwner, int nExtra)
{
    // The null test comes first, so a kind without the function answers FALSE and is not marked
    // modified.
    if (m_pfnAddWithEditor == nullptr ||
        !m_pfnAddWithEditor(m_strKindName, pszName, pParent, m_texts, m_values, m_pfnDefaultText, pOwner, nExtra))
        return FALSE;
    SetModified(pOwner);
    return TRUE;
}

BOOL CConfigObjectMapMgr::EditObject(const char* pszName, CWnd* pParent, CObject* pOwner, int nExtra)
{
    // Asked for at each call through the virtual function, so the kind's own current list applies.
    CStringArray fixedNames;
    GetFixedNames(fixedNames);
    if (m_pfnEditByName == nullptr || !m_pfnEditByName(m_strKindName, fixedNames, pszName, pParent, m_texts, m_values,
                                                       m_pfnDefaultText, pOwner, nExtra))
        return FALSE;
    SetModified(pOwner);
    return TRUE;
}

BOOL CConfigObjectMapMgr::OfferToAddObject(const char* pszName, CWnd* pParent, CObject* pOwner, int nExtra)
{
    if (m_pfnOfferToAdd == nullptr ||
        !m_pfnOfferToAdd(m_strKindName, pszName, pParent, m_texts, m_values, m_pfnDefaultText, pOwner, nExtra))
        return FALSE;
    SetModified(pOwner);
    return TRUE;
}

BOOL CConfigObjectMapMgr::ExchangeObjectName(const char* pszName, CDataExchange* pDX, int nControlId, CObject* pOwner,
                                             int nExtra)
{
    if (m_pfnExchangeName == nullptr || !m_pfnExchangeName(m_strKindName, pszName, pDX, nControlId, m_texts, m_values,
                                                           m_pfnDefaultText, pOwner, nExtra))
        return FALSE;
    SetModified(pOwner);
    return TRUE;
}

void CConfigObjectMapMgr::ExchangeRefCtrls(CDataExchange* pDX, int nNameId, int nEditButtonId,
                                           CConfigObjectRefCtrls& ctrls, CString& strName, CObject* pOwner, int nExtra,
                                           UINT nFlags)
{
    // Without the function the controls and strName are left untouched.
    if (m_pfnExchangeRefCtrls == nullptr)
        return;
    CStringArray fixedNames;
    GetFixedNames(fixedNames);
    m_pfnExchangeRefCtrls(m_strKindName, m_strHelpText, fixedNames, pDX, nNameId, nEditButtonId, ctrls, strName,
                          m_texts, m_values, m_pfnDefaultText, pOwner, nExtra, nFlags);
}
