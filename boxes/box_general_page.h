// CBoxGeneralPage: the "General" page of the box properties sheet: the box's
// width and height, its horizontal and vertical position, background colour,
// page spanning and stretching, and its name ("Rename..."). The amounts and
// positions are edited by groups of controls (CBoxAmountGroup,
// CBoxPositionGroup) that show only the controls their choice uses. Leaving
// the page tests the relations on the sheet's private copy of the form.
#pragma once

#include "boxes/box_data.h"
#include "boxes/box_sheet.h"
#include "ui/colour_button.h"
#include "ui/get_text_dlg.h"
#include "ui/my_combo_box.h"

#define IDD_BOX_GENERAL_PAGE 491
#define IDC_BOX_BACK_COLOUR 39073
#define IDC_BOX_PAGE_SPANNING 39072
#define IDC_BOX_STRETCH_HEIGHT 39095
#define IDC_BOX_RENAME 39094
#define IDC_BOX_HEIGHT_AMOUNT 39074
#define IDC_BOX_HEIGHT_OF_BOX 39075
#define IDC_BOX_HEIGHT_HOW 39076
#define IDC_BOX_HEIGHT_PERCENT 39077
#define IDC_BOX_WIDTH_AMOUNT 39078
#define IDC_BOX_WIDTH_OF_BOX 39079
#define IDC_BOX_WIDTH_HOW 39080
#define IDC_BOX_WIDTH_PERCENT 39081
#define IDC_BOX_HPOS_AMOUNT 39082
#define IDC_BOX_HPOS_OF_BOX 39083
#define IDC_BOX_HPOS_HOW 39084
#define IDC_BOX_HPOS_PERCENT 39085
#define IDC_BOX_HPOS_BOX 39086
#define IDC_BOX_HPOS_RELATION 39087
#define IDC_BOX_VPOS_AMOUNT 39088
#define IDC_BOX_VPOS_OF_BOX 39089
#define IDC_BOX_VPOS_HOW 39090
#define IDC_BOX_VPOS_PERCENT 39091
#define IDC_BOX_VPOS_BOX 39092
#define IDC_BOX_VPOS_RELATION 39093

class CBoxAmountGroup;
class CBoxPositionGroup;

// The how combo of an amount group: a new choice updates the group.
class CBoxAmountHowCombo : public CMyComboBox {
public:
    CBoxAmountGroup* m_pGroup = nullptr;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The relation combo of a position group: a new choice updates the group.
class CBoxPosPosCombo : public CMyComboBox {
public:
    CBoxPositionGroup* m_pGroup = nullptr;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The controls of one CBoxPosSpec. A control's label is the window just
// before it in the template.
class CBoxAmountGroup {
public:
    CBoxAmountGroup(BOOL vertical, UINT howId, UINT amountId, UINT percentId, UINT ofBoxId);
    void SetLists(const CStringArray* names, const CDWordArray* ids);
    void DoDataExchange(CDataExchange* pDX);
    // Shows and enables the controls the how choice uses.
    void UpdateDependents();
    // Refills the "of box:" combo from the lists, keeping its selection by id.
    void RefillBoxCombo();

    BOOL m_bVertical;
    UINT m_nHowId, m_nAmountId, m_nPercentId, m_nOfBoxId;
    CBoxPosSpec m_spec;
    BOOL m_bReady = FALSE;
    CWnd* m_pPage = nullptr;
    CBoxAmountHowCombo m_howCombo;
    const CStringArray* m_pNames = nullptr;
    const CDWordArray* m_pIds = nullptr;
};

// The controls of one CBoxPosition: the relation, the other box and the
// spacing.
class CBoxPositionGroup {
public:
    CBoxPositionGroup(BOOL vertical, UINT relationId, UINT boxId, UINT howId, UINT amountId, UINT percentId,
                      UINT ofBoxId);
    void SetLists(const CStringArray* names, const CDWordArray* ids);
    void DoDataExchange(CDataExchange* pDX);
    void UpdateDependents();
    void RefillBoxCombos();

    BOOL m_bVertical;
    UINT m_nRelationId, m_nBoxId;
    CBoxPosition m_position;
    CBoxAmountGroup m_spacing;
    BOOL m_bReady = FALSE;
    CWnd* m_pPage = nullptr;
    CBoxPosPosCombo m_relationCombo;
    const CStringArray* m_pNames = nullptr;
    const CDWordArray* m_pIds = nullptr;
};

class CBoxGeneralPage : public CBoxPageBase {
public:
    CBoxGeneralPage(CReg* reg, const CStringArray* names, const CDWordArray* ids);

    BOOL OnInitDialog() override;
    // Asks for a new name and takes it into the page, the sheet's list of
    // names and its caption.
    void Rename();

    CBoxData m_data;
    CBoxAmountGroup m_width;
    CBoxAmountGroup m_height;
    CBoxPositionGroup m_horzPos;
    CBoxPositionGroup m_vertPos;
    CColourButton m_colourButton;
    CString m_strOriginalName;
    BOOL m_bInitialising = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

// The "Rename" dialog of a box: a name not empty and not another box's.
class CBoxPageRenameDlg : public CGetTextDlg {
public:
    CBoxPageRenameDlg(const char* currentName, const CStringArray& names, CWnd* parent);
    CString ValidateText(const char* text) override;

    CString m_strCurrentName;
    CStringArray m_names;
};
