// The dialog that edits the database's title highlight: bold, italics,
// underline, small and all capitals, one point bigger and the colour.
#pragma once

#include "render/text_style_ctrls.h"
#include "render/title_highlight.h"
#include "ui/my_dialog.h"

#define IDD_TITLE_HIGHLIGHT 705
#define IDC_TITLE_HIGHLIGHT_BIGGER 41703
#define IDC_TITLE_HIGHLIGHT_BOLD 41704
#define IDC_TITLE_HIGHLIGHT_ALL_CAPS 41705
#define IDC_TITLE_HIGHLIGHT_COLOUR 41706
#define IDC_TITLE_HIGHLIGHT_ITALIC 41707
#define IDC_TITLE_HIGHLIGHT_SMALL_CAPS 41708
#define IDC_TITLE_HIGHLIGHT_UNDERLINE 41709
#define IDC_TITLE_HIGHLIGHT_COLOUR_BUTTON 41710

class CTitleHighLightDlg : public CMyDialog {
public:
    explicit CTitleHighLightDlg(CWnd* parent = nullptr);

    CTitleHighLight m_highlight;
    CTextStyleCtrls m_controls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
