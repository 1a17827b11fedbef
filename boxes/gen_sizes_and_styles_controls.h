// CGenSizesAndStylesControls: the controls of a pedigree chart's settings
// on a page: the generation count, each generation's row (label, width,
// style description with its "Change" button, and the "Advanced" toggle of
// the chart box's page), the cell and title colours, the grid, the sideways
// columns and the lines. The chart box's page and the pedigree template's
// Details page share it; each page owns its style buttons and hands them in.
#pragma once

#include "boxes/rect_anc_box_data.h"
#include "boxes/style_config_button.h"
#include "ui/colour_button.h"
#include "ui/my_combo_box.h"

#define IDC_ANC_GENERATIONS 41540
#define IDC_ANC_GENERATIONS_SPIN 41541
#define IDC_ANC_SIDEWAYS 41542
#define IDC_ANC_SIDEWAYS_SPIN 41543
#define IDC_ANC_GRID 41544
#define IDC_ANC_UNIFORM_COLOUR 41545
#define IDC_ANC_GENDER_CODED 41546
#define IDC_ANC_MALE_COLOUR 41547
#define IDC_ANC_FEMALE_COLOUR 41548
#define IDC_ANC_SHOW_TITLES 41549
#define IDC_ANC_TITLE_BACK 41550
#define IDC_ANC_TITLE_TEXT 41551
#define IDC_ANC_LINE_COLOUR 41552
#define IDC_ANC_LINE_THICKNESS 41553
#define IDC_ANC_LINE_SPACING 41554
// Row i's controls are these plus i; the Change button follows the
// description in the template.
#define IDC_ANC_ROW_LABEL 41600
#define IDC_ANC_ROW_WIDTH 41610
#define IDC_ANC_ROW_STYLE 41620
#define IDC_ANC_ROW_CHANGE 41630
#define IDC_ANC_ROW_ADVANCED 41640

// Options of the controls object.
#define GENCTRL_GENDER_COLOURS 0x01
#define GENCTRL_TITLES 0x02

class CReg;
class CStyleConfigInfo;

class CGenSizesAndStylesControls {
public:
    CGenSizesAndStylesControls(UINT options, int minimum, int maximum, const char* singular, const char* plural,
                               CStyleConfigInfo* config);

    // The page and its style buttons (one per row).
    void Bind(CWnd* page, CStyleConfigButton* const* buttons, CReg* reg);
    // Colours and titles, count and rows, grid and lines, in that order.
    void DoDataExchange(CDataExchange* pDX, CRectAncBoxData& data);

    // The whole number in the count edit when it lies in range, else 0.
    int GetEditedCount() const;
    // The grid style chosen in the combo, at most Bracketed.
    int GetEditedGrid() const;
    // Rows below the count enabled, the others disabled.
    void EnableRows(int count);
    // The colours that the check boxes make meaningful, enabled.
    void UpdateColourStates();
    void UpdateTitleStates();
    // The count edit changed: the rows follow a valid count at once.
    void OnCountChanged();
    // The rows' buttons show the settings' style options.
    void ShowStyles(const CRectAncBoxData& data);
    // The width edits show the settings' widths.
    void ShowWidths(const CRectAncBoxData& data);

    UINT m_nOptions;
    int m_nMinimum, m_nMaximum;
    CString m_strSingular, m_strPlural;
    CStyleConfigInfo* m_pConfig;
    CWnd* m_pPage = nullptr;
    CReg* m_pReg = nullptr;
    CStyleConfigButton* m_apButtons[RECT_ANC_MAX_GENERATIONS] = {};
    BOOL m_bInitialising = FALSE;
    CMyComboBox m_gridCombo;
    CColourButton m_uniformButton, m_maleButton, m_femaleButton;
    CColourButton m_titleBackButton, m_titleTextButton, m_lineButton;
};

// The row labels: "Parents:" to "GGGGGG-Grand Parents:".
const char* GenerationRowLabel(int generation);
