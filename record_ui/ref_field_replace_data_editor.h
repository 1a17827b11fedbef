// The link family's replace editor (template 630): the records whose link names the
// record chosen in the find list (or any record, or none) get the record chosen in the
// second list, or none. It is the link kind's replace editor in the field editor
// table, where InstallRecordUi puts it.
#pragma once

#include "fields/ref_field_replace_data.h"
#include "fields_ui/field_data_editor.h"
#include "record_ui/reg_index_list_wnd.h"

#define IDD_REF_FIELD_REPLACE 630
#define IDC_REF_REPLACE_FIND_LIST 40033
#define IDC_REF_REPLACE_NEW_LIST 40034

class CRefFieldReplaceDataEditor : public CFieldReplaceDataEditor {
public:
    CRefFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bClearAllowed);

    void LoadReplace(const CFieldReplaceData* pReplace) override;
    void StoreReplace(CFieldReplaceData* pReplace) override;
    BOOL OnInitDialog(CWnd* pDialog) override;
    BOOL InitControls(CWnd* pDialog) override;
    void EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange) override;
    void OnDetach(CWnd* pDialog) override;
    UINT GetDialogId() const override;

    CRefFieldReplaceData* Working() const { return static_cast<CRefFieldReplaceData*>(m_pReplace); }

    CReg* m_pTarget;
    CRegIndexListWnd m_findList;
    CRegIndexListWnd m_newList;
};
