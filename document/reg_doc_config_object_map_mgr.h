// The collections that belong to the document: CRegDocConfigObjectMapMgr (printer/paper
// configurations, text styles) with a back pointer to its CRegDoc, and
// CKnDocConfigObjectMapMgr (contact titles) which also knows its CKnDoc. The kinds'
// collection classes derive from these.
#pragma once

#include "document/config_object_map_mgr.h"

class CRegDoc;
class CKnDoc;

class CRegDocConfigObjectMapMgr : public CConfigObjectMapMgr {
    DECLARE_DYNAMIC(CRegDocConfigObjectMapMgr)
public:
    explicit CRegDocConfigObjectMapMgr(UINT nHashSize = DEFAULT_HASH_SIZE) : CConfigObjectMapMgr(nHashSize) {}

    CRegDoc* GetDocument() const { return m_pDoc; }
    void SetDocument(CRegDoc* pDoc) { m_pDoc = pDoc; }
    // Marks the document modified.
    void SetModified(CObject* pOwner) override;
    // After a database was opened: objects that this computer cannot use (a printer it
    // does not have) are reset to what it can, and their names added to `names`; the
    // database is not marked modified. Base: nothing.
    virtual void ResetUnusableObjects(CStringArray& names);

private:
    CRegDoc* m_pDoc = nullptr;
};

class CKnDocConfigObjectMapMgr : public CRegDocConfigObjectMapMgr {
    DECLARE_DYNAMIC(CKnDocConfigObjectMapMgr)
public:
    explicit CKnDocConfigObjectMapMgr(UINT nHashSize = DEFAULT_HASH_SIZE) : CRegDocConfigObjectMapMgr(nHashSize) {}

    CKnDoc* GetKnDocument() const { return m_pKnDoc; }
    void SetKnDocument(CKnDoc* pDoc) { m_pKnDoc = pDoc; }

private:
    CKnDoc* m_pKnDoc = nullptr;
};
