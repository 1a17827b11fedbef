// CTextStylesDlg: "Configure Text Styles", the list of the database's text
// styles, in which the user makes, duplicates, updates, renames and deletes
// them on a working copy. The standard styles are marked with "*" and may be
// changed but neither renamed nor deleted.
#pragma once

#include "document/config_objects_dlg.h"

#define IDD_TEXT_STYLES 410

class CTextStylesDlg : public CRegDocConfigObjectsDlg {
public:
    CTextStylesDlg(CRegDoc* doc, CWnd* parent);
};
