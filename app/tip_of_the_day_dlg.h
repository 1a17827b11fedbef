// CTipOfTheDayDlg: one short help text at a time, taken in turn from the tip
// file in the program's resources, typeset beside a picture strip with its
// title and a counter; the check box says whether it opens at start-up.
#pragma once

#include "render/typesetter.h"
#include "ui/settings_dialogs.h"

#define IDD_TIP_OF_THE_DAY 674
#define IDC_TIP_COUNTER 40208
#define IDC_TIP_FOOTER 40209
#define IDC_TIP_TITLE 40210
#define IDC_TIP_PICTURE 40211
#define IDC_TIP_NEXT 40213
#define IDC_TIP_PREVIOUS 40214
#define IDC_TIP_PANEL 40215
#define IDC_TIP_SHOW_AT_STARTUP 40216
#define IDC_TIP_TEXT_AREA 40217
#define IDB_TIP_PICTURE 1352
// The tip file: its chunk index and its one chunk.
#define IDR_TIP_FILE_INDEX 50
#define IDR_TIP_FILE 51

// "ShowAtStartup" and "TipNext" under "TipOfTheDay".
extern int g_nTipShowAtStartup;
extern int g_nTipNext;
BOOL ExchangeTipOfTheDaySettings(CWnd* window, BOOL load);

// Blank lines part paragraphs; other line breaks become spaces.
CString ReflowTipText(const char* text);

class CTipOfTheDayDlg : public CSettingsDlg {
public:
    explicit CTipOfTheDayDlg(CWnd* parent = nullptr);
    ~CTipOfTheDayDlg() override;

    // Loads the next (+1) or previous (-1) tip.
    void ShowTip(int step);
    // The number of tips in the file (0 when it cannot be read).
    static int GetTipCount();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nShowAtStartup;
    CString m_strTitle;
    CString m_strText;
    CString m_strFooter;
    CString m_strCounter;
    DWORD m_dwReserved;
    CRect m_rectTextArea;
    CTypesetter m_typesetter;
    int m_nTextPointSize;
    CBitmap m_picture;
    CFont m_titleFont;
    int m_nPictureWidth;
    int m_nPictureHeight;
    BOOL m_bLayoutNeeded;

protected:
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnNextTip();
    afx_msg void OnPreviousTip();
    DECLARE_MESSAGE_MAP()

private:
    CRect ControlRect(int id) const;
};
