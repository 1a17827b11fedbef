// CPrinterConfigMapMgr: the database's printer/paper configurations (name ->
// text form). "Default-Portrait" and "Default-Landscape" are always present:
// after a database is made or opened each is written in its default state
// when missing or unreadable, and neither may be renamed or deleted.
#pragma once

#include "document/reg_doc_config_object_map_mgr.h"

#define PRINTER_CONFIG_DEFAULT_PORTRAIT "Default-Portrait"
#define PRINTER_CONFIG_DEFAULT_LANDSCAPE "Default-Landscape"

class CPrinterConfigMapMgr : public CRegDocConfigObjectMapMgr {
    DECLARE_DYNAMIC(CPrinterConfigMapMgr)
public:
    CPrinterConfigMapMgr();

    void AddBuiltInObjects(CObject* owner) override;
    void GetInternalNames(CStringArray& names) const override;
    // "Configure Printer/Paper Configurations".
    CConfigObjectsDlg* CreateObjectsDlg(CWnd* parent, CObject* owner) override;
    // A configuration whose printer cannot be used here is reset to the system default
    // printer, keeping its orientation, whether that may be chosen, and its label paper.
    void ResetUnusableObjects(CStringArray& names) override;
};
