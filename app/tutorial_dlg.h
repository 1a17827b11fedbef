// CTutorialDlg: the list of tutorials by title, each shown as PDF or as a
// help file, whichever exists (or as the user chooses when both do).
#pragma once

#include "app/app_command_ids.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#define IDD_TUTORIALS 678
#define IDC_TUTORIAL_LIST 40644
#define IDC_TUTORIAL_ONLINE 40645
#define IDC_TUTORIAL_FIRST_KIND 40646
#define IDC_TUTORIAL_HELP_FILE 40647

class CTutorialDlg : public CMyDialog {
public:
    explicit CTutorialDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CMyListBox m_list;
    CStringArray m_aTitles;
    // Per title, the 1-based position in the tutorial list of its PDF file and
    // of its help file (0: none).
    CDWordArray m_aPdfPositions;
    CDWordArray m_aHelpPositions;
    int m_nPdfCount;
    int m_nHelpCount;
    BOOL m_bInitialised;

protected:
    void UpdateButtons();
    int SelectedTitle() const;
    void OpenPosition(DWORD position);

    afx_msg void OnSelChange();
    afx_msg void OnDoubleClick();
    afx_msg void OnFirstKind();
    afx_msg void OnHelpFile();
    afx_msg void OnOnline();
    DECLARE_MESSAGE_MAP()
};
