// The print and page set-up dialogs over the drawing layer's printers:
// PrintDlg and PageSetupDlg with their records (DEVNAMES and DEVMODE in
// global blocks), and CPrintDialog / CPageSetupDialog. They are dialogs of
// this layer, so the scripted-answer hook answers them in tests.
#pragma once

#include "platform/core/core.h"
#include "platform/core/global_memory.h"
#include "platform/gui/devmode.h"

class CWnd;
class CDC;

struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
#define DN_DEFAULTPRN 0x0001

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000
#define PD_CURRENTPAGE 0x00400000

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
};
typedef PRINTDLG* LPPRINTDLG;

#define PSD_DEFAULTMINMARGINS 0x00000000
#define PSD_INTHOUSANDTHSOFINCHES 0x00000004
#define PSD_INHUNDREDTHSOFMILLIMETERS 0x00000008
#define PSD_MARGINS 0x00000002
#define PSD_MINMARGINS 0x00000001
#define PSD_DISABLEPRINTER 0x00000020
#define PSD_DISABLEORIENTATION 0x00000100
#define PSD_RETURNDEFAULT 0x00000400
#define PSD_DISABLEPAPER 0x00000200

struct PAGESETUPDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
};
typedef PAGESETUPDLG* LPPAGESETUPDLG;

BOOL PrintDlg(LPPRINTDLG lppd);
BOOL PageSetupDlg(LPPAGESETUPDLG lppsd);
DWORD CommDlgExtendedError();

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    virtual ~CPrintDialog() = default;
    PRINTDLG m_pd;
    virtual INT_PTR DoModal();
    BOOL GetDefaults();
    int GetCopies() const;
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC GetPrinterDC() const;
    HDC CreatePrinterDC();
};

class CPageSetupDialog {
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES, CWnd* pParentWnd = nullptr);
    virtual ~CPageSetupDialog() = default;
    PAGESETUPDLG m_psd;
    virtual INT_PTR DoModal();
    CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    LPDEVMODE GetDevMode() const;
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
};

// The control ids of the print dialog, for tests that fill it in.
#define IDC_PD_PRINTER 1139
#define IDC_PD_ALL 1056
#define IDC_PD_PAGES 1058
#define IDC_PD_SELECTION 1057
#define IDC_PD_FROM 1152
#define IDC_PD_TO 1153
#define IDC_PD_COPIES 1154
#define IDC_PSD_PORTRAIT 1088
#define IDC_PSD_LANDSCAPE 1089
#define IDC_PSD_LEFT 1155
#define IDC_PSD_TOP 1156
#define IDC_PSD_RIGHT 1157
#define IDC_PSD_BOTTOM 1158
