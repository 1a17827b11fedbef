// CCurrencyPopupWnd: the calculator opened from an amount field, started
// with the field's amount.
#pragma once

#include "ui/calc_popup_wnd.h"

class CCurrencyPopupWnd : public CCalcPopupWnd {
public:
    CCurrencyPopupWnd(int left, int top, int anchorLeft, int anchorTop, CWnd* pOwner, DWORD dwPacked, BOOL bHasValue);

protected:
    // A popup that closes without a value still tells its owner.
    void PostNcDestroy() override;
};
