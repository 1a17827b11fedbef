// The pages of the text boxes in the box properties sheet: "Text Areas" of a
// text box (its nine cells) and "Contents" of a simple text box (one text
// with its justification, positioning, style and turn).
#pragma once

#include "boxes/box_sheet.h"
#include "boxes/simple_text_box.h"
#include "boxes/text_area_ctrls.h"
#include "boxes/text_box.h"

#define IDD_TEXT_BOX_PAGE 659
#define IDD_SIMPLE_TEXT_BOX_PAGE 653
#define IDC_SIMPLE_TEXT_POSITION 40067
#define IDC_SIMPLE_TEXT_JUSTIFY 40068
#define IDC_SIMPLE_TEXT_SIDEWAYS 40069
#define IDC_SIMPLE_TEXT_TEXT 40070
#define IDC_SIMPLE_TEXT_STYLE 40071
#define IDC_SIMPLE_TEXT_STYLE_BUTTON 40072

class CTextBoxPage : public CBoxPageBase {
public:
    explicit CTextBoxPage(CReg* reg);

    CTextBoxData m_data;
    CTextAreaCtrls m_ctrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CSimpleTextBoxPage : public CBoxPageBase {
public:
    explicit CSimpleTextBoxPage(CReg* reg);
    BOOL OnInitDialog() override;

    CSimpleTextBoxData m_data;
    CMyEdit m_textEdit;
    CMyComboBox m_justifyCombo;
    CMyComboBox m_positionCombo;
    CRegDocConfigObjectRefCtrls m_styleCtrls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
