// CTextStyleMapMgr: the database's collection of text styles (name -> text
// form). Its internally defined styles are the 124 standard ones, which are
// added when missing after a database is created or opened and may be
// neither renamed nor deleted; a standard style the user changed is kept.
#pragma once

#include "document/reg_doc_config_object_map_mgr.h"

class CTextStyleMapMgr : public CRegDocConfigObjectMapMgr {
    DECLARE_DYNAMIC(CTextStyleMapMgr)
public:
    static constexpr UINT HASH_SIZE = 1009;

    CTextStyleMapMgr();

    // Stores each standard style whose name is not in the collection.
    void AddBuiltInObjects(CObject* owner) override;
    // The standard style names.
    void GetInternalNames(CStringArray& names) const override;
    // "Configure Text Styles".
    CConfigObjectsDlg* CreateObjectsDlg(CWnd* parent, CObject* owner) override;
};
