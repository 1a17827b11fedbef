// CStyleConfigSheet: the sheet that edits a style-options set: one page of
// check boxes per tab of the option table (CStyleConfigOptionsPage), laid
// out in columns at run time, and the "Advanced" page
// (CStyleConfigAdvancedPage) that orders the chosen fields and gives them
// their labels, empty-value behaviour and areas. It works on a copy of the
// set; the button takes it back after OK.
#pragma once

#include "boxes/style_options.h"
#include "ui/my_combo_box.h"
#include "ui/my_property_sheet.h"

#include <memory>
#include <vector>

class CReg;
class CStyleConfigButton;
class CStyleConfigInfo;
class CStyleConfigSheet;

#define IDD_STYLE_CONFIG_ADVANCED 654
#define IDC_STYLE_ADV_AREA 40094
#define IDC_STYLE_ADV_AREA_LABEL 40095
#define IDC_STYLE_ADV_DOWN 40096
#define IDC_STYLE_ADV_LIST 40097
#define IDC_STYLE_ADV_SHOW_EMPTY 40098
#define IDC_STYLE_ADV_UP 40099
#define IDC_STYLE_ADV_USE_LABEL 40100
#define IDC_STYLE_ADV_LABEL 40101
#define IDC_STYLE_OPTION_FIRST 100
const int STYLE_CONFIG_MAX_TABS = 12;

class CStyleConfigPage : public CMyPropertyPage {
public:
    CStyleConfigPage(CStyleConfigSheet* sheet, UINT templateId);

    CSize m_size;
    CStyleConfigSheet* m_pStyleSheet;
};

class CStyleConfigOptionsPage : public CStyleConfigPage {
public:
    struct Item {
        CRect checkRect, captionRect;
        CSize captionSize;
        CString caption;
        int key = -1;
        BOOL checked = FALSE;
    };

    CStyleConfigOptionsPage(CStyleConfigSheet* sheet, UINT templateId);

    void SetRange(int first, int last);
    // The item of the option key on this page, or null.
    const Item* FindItem(int key) const;
    void SyncFieldSettings();
    // Measures the captions in the font and lays the page out to fit the
    // work area.
    void MeasureItems(CDC* dc);
    void LayOutItems(int columnHeight);
    void OnOptionClicked(UINT id);
    BOOL OnInitDialog() override;

    std::vector<Item> m_items;
    int m_nFirst = 0, m_nLast = -1;
    int m_nMuted = 0;
    CSize m_edge;
    std::vector<std::unique_ptr<CButton>> m_checkBoxes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CStyleConfigAdvancedPage : public CStyleConfigPage {
public:
    explicit CStyleConfigAdvancedPage(CStyleConfigSheet* sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnFieldSelected();
    void OnMoveUp();
    void OnMoveDown();
    void StoreFieldSetting();
    void UpdateControls();

    int m_nMuted = 1;
    CMyComboBox m_areaCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void MoveSelection(int offset);
};

class CStyleConfigSheet : public CMyPropertySheet {
public:
    CStyleConfigSheet(CStyleConfigButton* button, CReg* reg, CPoint preferred, CPoint fallback,
                      CStyleConfigInfo* config, BOOL gatedAllowed, BOOL areaChoice, const CStyleOptions& options);
    ~CStyleConfigSheet() override;
    CStyleConfigSheet(const CStyleConfigSheet&) = delete;
    CStyleConfigSheet& operator=(const CStyleConfigSheet&) = delete;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    CStyleOptions m_options;
    CStyleConfigInfo* m_pConfig;
    BOOL m_bGatedAllowed;
    BOOL m_bAreaChoice;
    CReg* m_pReg;
    CPoint m_preferred, m_fallback;
    CFont m_font;
    std::vector<std::unique_ptr<CStyleConfigOptionsPage>> m_optionPages;
    std::unique_ptr<CStyleConfigAdvancedPage> m_advancedPage;
};
