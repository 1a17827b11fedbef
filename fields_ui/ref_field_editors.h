// The link family's editors: a condition on a field of the linked record, edited with
// that field's own editor hosted inside the link's part of the field match dialog
// (template 629), and a sort key on a field of the linked record (dialog 628). The
// replacement of one linked record by another, picked from two record lists, is the
// documents layer's (record_ui/ref_field_replace_data_editor.h).
#pragma once

#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/ref_field_replace_data.h"
#include "fields_ui/field_compare_data_dlg.h"
#include "fields_ui/field_data_editor.h"
#include "fields_ui/field_editor_host.h"

#include <map>
#include <memory>

struct CRuntimeClass;

#define IDD_REF_FIELD_COMPARE 628
#define IDC_REF_COMPARE_FIELD 40031
#define IDC_REF_COMPARE_FIELD_LABEL 40037

class CRefFieldMatchDataEditor : public CFieldMatchDataEditor {
public:
    explicit CRefFieldMatchDataEditor(CReg* pContext);
    ~CRefFieldMatchDataEditor() override;

    void LoadCondition(const CFieldMatchData* pCondition) override;
    void StoreCondition(CFieldMatchData* pCondition) override;
    BOOL OnInitDialog(CWnd* pDialog) override;
    BOOL InitControls(CWnd* pDialog) override;
    void EnableControls(CWnd* pDialog, BOOL bEnable) override;
    BOOL DoDataExchange(CDataExchange* pDX, BOOL bValidate) override;
    void OnDetach(CWnd* pDialog) override;
    UINT GetDialogId() const override;
    BOOL GetRadioText(int nRadio, CString& strText) const override;
    BOOL OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CRefFieldMatchData* Working() const { return static_cast<CRefFieldMatchData*>(m_pCondition); }

private:
    void ShowSubEditor();
    void HideSubEditor(BOOL bSave);
    void ExchangeSubEditor(BOOL bSave);
    void OnFieldChanged();

    CReg* m_pTarget;
    CWnd* m_pHost;
    std::map<const CRuntimeClass*, std::unique_ptr<CFieldMatchDataEditor>> m_subEditors;
    CFieldMatchDataEditor* m_pShown;
    CRect m_rcArea;
    CFamilyControls m_subControls;
    BOOL m_bInitialised;
    BOOL m_bRefreshing;
};

// The sort key on a link field: the direction and the linked record's field that the
// records sort by.
class CRefFieldCompareDataDlg : public CFieldCompareDataDlg {
public:
    CRefFieldCompareDataDlg(CReg* pContext, const CRefFieldCompareData& key, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The linked record's field the key sorts by: the key's own, and after OK the
    // chosen field's sort key.
    EField m_nSubField;
    std::unique_ptr<CFieldCompareData> m_pSubKey;
    CReg* m_pTarget;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
