// CContactTitleMapMgr: the database's list of standard contact titles, the document's
// third collection of configuration objects. A new or emptied collection is filled with
// the standard titles when the database is created or opened; once it holds any title
// the user's list is kept as it is, deletions included. Every title may be renamed and
// deleted.
#pragma once

#include "document/reg_doc_config_object_map_mgr.h"

class CContactTitleMapMgr : public CKnDocConfigObjectMapMgr {
    DECLARE_DYNAMIC(CContactTitleMapMgr)
public:
    // The standard list: 24 entries, 23 titles ("Lady" twice).
    static const char* const STANDARD_TITLES;

    CContactTitleMapMgr();

    // The standard titles, only into an empty collection; marks nothing modified.
    void AddBuiltInObjects(CObject* pOwner) override;
    CConfigObjectsDlg* CreateObjectsDlg(CWnd* pParent, CObject* pOwner) override;
};

// The kind's texts, terms expanded on first use and kept for the run.
const CString& GetContactTitleKindName();
const CString& GetContactTitleKindNamePlural();
const CString& GetContactTitleHelpText();
