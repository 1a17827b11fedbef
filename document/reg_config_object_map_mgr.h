// CRegConfigObjectMapMgr: a collection that belongs to a register (text-file export and
// import layouts, document form templates, document forms), with a back pointer to it.
// The register stores it among its own blocks (storage/file_format.h).
#pragma once

#include "document/config_object_map_mgr.h"

class CReg;

class CRegConfigObjectMapMgr : public CConfigObjectMapMgr {
    DECLARE_DYNAMIC(CRegConfigObjectMapMgr)
public:
    explicit CRegConfigObjectMapMgr(UINT nHashSize = DEFAULT_HASH_SIZE) : CConfigObjectMapMgr(nHashSize) {}

    CReg* GetRegister() const { return m_pRegister; }
    // Set when the document hands the collection to its register.
    void SetRegister(CReg* pRegister) { m_pRegister = pRegister; }
    // Marks the register's database modified.
    void SetModified(CObject* pOwner) override;

private:
    CReg* m_pRegister = nullptr;
};
