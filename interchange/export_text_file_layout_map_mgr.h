// CExportTextFileLayoutMapMgr: a register's collection of text export layouts, with the
// record type's standard layouts added when missing, its list dialog
// (CExportTextFileLayoutsDlg, "Configure Export Layouts") and the editing operations of
// the configuration-object framework working on a scratch CExportTextFileLayout.
#pragma once

#include "document/config_objects_dlg.h"
#include "document/reg_config_object_map_mgr.h"

class CExportTextFileLayoutsDlg : public CRegConfigObjectsDlg {
public:
    CExportTextFileLayoutsDlg(CReg* pReg, CWnd* pParent);

protected:
    // The layouts' descriptions name their columns by the register's headings.
    void OnScratchObjectCreated() override;
};

class CExportTextFileLayoutMapMgr : public CRegConfigObjectMapMgr {
    DECLARE_DYNAMIC(CExportTextFileLayoutMapMgr)
public:
    CExportTextFileLayoutMapMgr();

    // The record type's standard layouts that the collection does not hold yet.
    void AddBuiltInObjects(CObject* pOwner) override;
    // The standard layouts the record type lists as fixed.
    void GetFixedNames(CStringArray& names) const override;
    // The fixed names, then the standard layouts that may be changed but not renamed.
    void GetInternalNames(CStringArray& names) const override;
    CConfigObjectsDlg* CreateObjectsDlg(CWnd* pParent, CObject* pOwner) override;
};

// The register's export layouts; null when the register keeps another class there.
CExportTextFileLayoutMapMgr* GetExportLayoutCollection(CReg* pReg);

// The register's records as a caption names them ("Animals"); empty without a register.
CString CaptionRecords(const CReg* pReg);
// "Configure %s for Animals": a register's layouts say whose they are, since each record
// type keeps its own.
CString LayoutsCaptionFormat(const CReg* pReg);

// The class of the registers' export layout collections, for the document.
void InstallExportLayoutCollectionKind();
