// CCurrencyButton: the calculator button right after an amount field; it
// opens the calculator on the field's amount and writes the result back.
#pragma once

#include "ui/my_button.h"

class CDataExchange;

class CCurrencyButton : public CMyButton, public CMyButtonClickHandler {
public:
    CCurrencyButton();

    BOOL Attach(CWnd* pParent, LPCSTR pszHelp, HWND hwndButton);
    // On the first exchange only: the window after the edit becomes the button.
    static void AttachToField(CDataExchange* pDX, int nEditId, CCurrencyButton& button, LPCSTR pszHelp);

    BOOL HandleClick(CMyButton* button) override;
    void OnPopupValue(WPARAM wParam, LPARAM lParam) override;
    void OnPopupClosed(WPARAM wParam, LPARAM lParam) override;

    HWND m_hwndEdit;
};
