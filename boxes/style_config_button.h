// CStyleConfigButton: the "Change" button after a description box on a
// property page: it shows which style options of a set are chosen and edits
// the set in the style options sheet (style_config_sheet.h).
#pragma once

#include "boxes/style_options.h"
#include "ui/my_button.h"

class CDataExchange;
class CReg;
class CStyleConfigInfo;

class CStyleConfigButton : public CMyButton, public CMyButtonClickHandler {
public:
    CStyleConfigButton();

    // Takes over the button window; the window before it shows the
    // description. FALSE when the window cannot be taken over.
    BOOL Attach(CWnd* dialog, const char* tipText, HWND button, CStyleConfigInfo* config, BOOL gatedAllowed, CReg* reg);
    // Copies the set and describes it in the description window.
    void SetOptions(const CStyleOptions& options);
    // Opens the sheet over a copy of the set; OK takes the edited set.
    BOOL HandleClick(CMyButton* button) override;

    CStyleOptions m_options;
    CReg* m_pReg = nullptr;
    HWND m_hDescription = nullptr;
    CStyleConfigInfo* m_pConfig = nullptr;
    BOOL m_bGatedAllowed = FALSE;
    BOOL m_bAreaChoice = FALSE;
};

// Attaches the button to the window after the description control, on the
// first exchange.
void DDX_StyleConfigButton(CDataExchange* pDX, int descriptionId, CStyleConfigButton& button, const char* tipText,
                           CStyleConfigInfo* config, BOOL gatedAllowed, CReg* reg);
// Loads the set into the button after the description control, or saves the
// button's set.
void DDXStyleConfigButton(CDataExchange* pDX, int descriptionId, CStyleOptions& options);
