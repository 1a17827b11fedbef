// CImportTextFileLayoutMapMgr: a register's collection of text import layouts ("Import
// Layout"), kept in the database file with the register's other configuration objects.
// Its list dialog is CImportTextFileLayoutsDlg and its objects are edited in the layout
// editor. No layout is built in: a new database has none.
#pragma once

#include "document/reg_config_object_map_mgr.h"

class CReg;

class CImportTextFileLayoutMapMgr : public CRegConfigObjectMapMgr {
    DECLARE_DYNAMIC(CImportTextFileLayoutMapMgr)
public:
    CImportTextFileLayoutMapMgr();

    CConfigObjectsDlg* CreateObjectsDlg(CWnd* pParent, CObject* pOwner) override;
};

// The register's import layouts; null when the register keeps another class there.
CImportTextFileLayoutMapMgr* GetImportLayouts(CReg* pReg);

// The class of the registers' import-layout collections, for the document.
void InstallImportLayoutCollectionKind();
