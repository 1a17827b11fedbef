// CContactTitlesDlg: "Configure Contact Titles", the list dialog of the contact titles.
// Titles are names alone: New asks for a name (words of the extended character set)
// and stores it at once; Duplicate and Update stay disabled; every title may be renamed
// and deleted.
#pragma once

#include "document/config_objects_dlg.h"

#define IDD_CONTACT_TITLES 416

class CContactTitlesDlg : public CKnDocConfigObjectsDlg {
public:
    CContactTitlesDlg(CKnDoc* pDoc, CWnd* pParent);
};
