// CDocFormsDlg (template 423): organises a register's document forms or form templates -
// New (built from a template), Duplicate, Update, Rename and Delete on a working copy of
// the collection. The built-in templates may be neither renamed nor deleted.
#pragma once

#include "document/config_objects_dlg.h"

#define IDD_DOC_FORMS 423

class CDocFormsDlg : public CRegConfigObjectsDlg {
public:
    // `bIsForms` marks the user's forms (bit 0 of the extra value the editors get).
    CDocFormsDlg(CReg* pReg, CWnd* pParent, BOOL bIsForms);
};
