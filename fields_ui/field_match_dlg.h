// CFieldMatchDlg: a condition on a field that the user picks as well. The field
// family's controls are swapped in and out of the dialog as the field changes; each
// family's editor stays while the dialog lives, so that values typed for one field are
// there again when the user comes back to it.
#pragma once

#include "fields/field_array.h"
#include "fields/field_match_data.h"
#include "fields_ui/field_data_editor.h"
#include "fields_ui/field_editor_host.h"
#include "ui/my_dialog.h"

#include <map>
#include <memory>

class CReg;

class CFieldMatchDlg : public CMyDialog {
public:
    explicit CFieldMatchDlg(UINT nTemplateId = 447, CWnd* pParent = nullptr);
    ~CFieldMatchDlg() override;

    BOOL OnInitDialog() override;

    // Before DoModal: the register whose fields are offered and, optionally, a first
    // condition (the dialog owns it). After OK: the condition built (TakeCondition).
    void SetCondition(CFieldMatchData* pCondition) { m_pCondition.reset(pCondition); }
    CFieldMatchData* TakeCondition() { return m_pCondition.release(); }
    const CFieldMatchData* GetCondition() const { return m_pCondition.get(); }

    CReg* m_pContext;
    std::unique_ptr<CFieldMatchData> m_pCondition;
    std::map<EField, std::unique_ptr<CFieldMatchDataEditor>> m_editors;
    CFieldMatchDataEditor* m_pEditor;
    BOOL m_bInitialised;
    // Set while only the editor's part is exchanged.
    BOOL m_bEditorPartOnly;
    CRect m_rcArea;
    CFamilyControls m_family;
    int m_nMode;
    BOOL m_bCommonOnly;
    CFieldArray m_offered;
    CFieldArray m_common;
    BOOL m_bCommonAvailable;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnModeClicked();
    afx_msg void OnFieldChanged();
    afx_msg void OnCommonOnlyClicked();
    afx_msg void OnDestroy();
    void SelectEditor();
    void FillFields();
    void EnableForMode();
    CFieldMatchData* NewCondition(EField nField) const;
    const CFieldArray& ShownFields() const { return m_bCommonOnly && m_bCommonAvailable ? m_common : m_offered; }
    DECLARE_MESSAGE_MAP()
};

#define IDD_QUICK_FIND 626
#define IDC_QUICK_FIND_START_AT_TOP 40024

// CQuickFindDlg: "Find", one condition on a field that the user picks, searched from the
// top or from the selected record.
class CQuickFindDlg : public CFieldMatchDlg {
public:
    explicit CQuickFindDlg(CWnd* pParent = nullptr);

    BOOL m_bStartAtTop;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
