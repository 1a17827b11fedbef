// CCalligraphicTextBrowserDlg: "Calligraphic Text" - the decorative texts of the
// library shown as thumbnails, one wording at a time; OK gives the chosen picture's
// full path (empty when no thumbnail is selected). The library is borrowed: each
// wording's last chosen style lives in it, so reopening shows it again.
#pragma once

#include "platform/gui/combo_box.h"
#include "ui/my_dialog.h"

#define IDD_CALLIGRAPHIC_TEXT_BROWSER 498
#define IDC_CALLIGRAPHIC_PLACEHOLDER 40638
#define IDC_CALLIGRAPHIC_THUMBNAILS 40639
#define IDC_CALLIGRAPHIC_WORDING 40640

class CCalligraphicTextLibrary;
class CImageThumbnailsWnd;

class CCalligraphicTextBrowserDlg : public CMyDialog {
public:
    CCalligraphicTextBrowserDlg(CCalligraphicTextLibrary* library, CWnd* parent = nullptr);
    ~CCalligraphicTextBrowserDlg() override;

    BOOL OnInitDialog() override;

    CString m_strPath;
    CCalligraphicTextLibrary* m_pLibrary;
    int m_nWording;
    BOOL m_bInitialised;
    CComboBox m_wordingCombo;
    CImageThumbnailsWnd* m_pThumbnails;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The thumbnails window shows the current wording's styles.
    void ShowWording();
    afx_msg void OnWordingChange();
    DECLARE_MESSAGE_MAP()
};
