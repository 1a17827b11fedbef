/*
 * Starts the calculator from a packed amount, taking an absent one as 0, and reports its end to
 * the owner.
 */
#include "ui/currency_popup_wnd.h"

#include "foundation/currency_amount.h"

static double AmountAsDouble(DWORD dwPacked, BOOL bHasValue)
{
    if (!bHasValue)
        return 0;
    CCurrencyAmount amount;
    amount = dwPacked;
    return amount.ToDouble();
}

CCurrencyPopupWnd::CCurrencyPopupWnd(int left, int top, int anchorLeft, int anchorTop, CWnd* pOwner, DWORD dwPacked,
                                     BOOL bHasValue)
    : CCalcPopupWnd(left, top, anchorLeft, anchorTop, pOwner, AmountAsDouble(dwPacked, bHasValue))
{}

void CCurrencyPopupWnd::PostNcDestroy()
{
    // The owner is told first, while this object's m_pOwner can still be read.
    NotifyClosed(m_pOwner);
    CCalcPopupWnd::PostNcDestroy();
}
