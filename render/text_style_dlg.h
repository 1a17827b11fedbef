// The dialog that edits one text style: typeface (fixed-pitch faces only
// for a fixed-width style), point size from 4 to 72, attributes and colour.
// A face that is not installed stays offered so that OK never changes it.
#pragma once

#include "render/text_style.h"
#include "render/text_style_ctrls.h"
#include "ui/font_sel_combo_box.h"
#include "ui/my_dialog.h"

#define IDD_TEXT_STYLE 673
#define IDC_TEXT_STYLE_BOLD 40200
#define IDC_TEXT_STYLE_ALL_CAPS 40201
#define IDC_TEXT_STYLE_COLOUR 40202
#define IDC_TEXT_STYLE_FONT 40203
#define IDC_TEXT_STYLE_ITALIC 40204
#define IDC_TEXT_STYLE_SIZE 40205
#define IDC_TEXT_STYLE_SMALL_CAPS 40206
#define IDC_TEXT_STYLE_UNDERLINE 40207
#define IDC_TEXT_STYLE_SIZE_SPIN 40208
#define IDC_TEXT_STYLE_COLOUR_BUTTON 40209

#define TEXT_STYLE_MIN_POINTS 4
#define TEXT_STYLE_MAX_POINTS 72

class CTextStyleDlg : public CMyDialog {
public:
    explicit CTextStyleDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTextStyle m_style;
    CTextStyleCtrls m_controls;
    CFontSelComboBox m_fontCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
