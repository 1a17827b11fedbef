// CDynDataPage: a property page whose controls are generated from a list of
// items (see CDynDataDlgOrPageMixin); CDynDataSheet holds up to ten of them.
#pragma once

#include "ui/dyn_data_dlg_or_page_mixin.h"
#include "ui/my_property_sheet.h"

// Page templates, one per page in order.
#define IDD_DYN_DATA_PAGE_FIRST 428
#define DYN_DATA_MAX_PAGES 10

class CDynDataPage : public CMyPropertyPage, public CDynDataDlgOrPageMixin {
public:
    CDynDataPage(UINT nTemplateId, UINT nCaptionId = 0);
    ~CDynDataPage() override;

    BOOL OnInitDialog() override;
    virtual void OnItemChanged(int nItem);
    // The idle update also refreshes the items' self-drawing parts.
    void RefreshControls() override;

    BOOL m_bInitialised;
    CString m_strTabCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnItemChangedMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnPushButtonMenuCmd(UINT nId);
    DECLARE_MESSAGE_MAP()
};
