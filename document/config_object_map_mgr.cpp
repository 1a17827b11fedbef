#include "document/config_object_map_mgr.h"

#include "foundation/packed_text.h"

// The storage engine's collection interface carries no run-time class of its own.
IMPLEMENT_DYNAMIC(CConfigObjectMapMgr, CObject)

namespace {

CString StoredText(const char* pszText) { return EncodePackedText(pszText); }
CString LoadedText(const char* pszStored) { return DecodePackedText(pszStored); }

} // namespace

CConfigObjectMapMgr::CConfigObjectMapMgr(UINT nHashSize) : m_pfnDefaultText(nullptr), m_nHashSize(nHashSize)
{
    m_texts.InitHashTable(nHashSize);
    m_values.InitHashTable(nHashSize);
}

CConfigObjectMapMgr::~CConfigObjectMapMgr() = default;

CRegCollection* CConfigObjectMapMgr::CreateEmpty() const { return new CConfigObjectMapMgr(m_nHashSize); }

void CConfigObjectMapMgr::RemoveAll()
{
    m_texts.RemoveAll();
    m_values.RemoveAll();
}

void CConfigObjectMapMgr::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(0);
        ar << FORMAT_VERSION;
        SerializeIntMap(m_values, ar);
        SerializeStringMap(m_texts, ar, StoredText, nullptr);
        return;
    }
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
            m_values.SetAt(strName, -1);
        }
        return;
    }
    WORD nVersion = 0;
    ar >> nVersion;
    SerializeIntMap(m_values, ar);
    if (nVersion >= 1)
        SerializeStringMap(m_texts, ar, nullptr, LoadedText);
    else
        m_texts = legacy;
    Reconcile();
}

void CConfigObjectMapMgr::Reconcile()
{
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
