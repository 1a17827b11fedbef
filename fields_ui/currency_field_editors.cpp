/*
 * Edits a currency condition or replacement through a working object, so the caller's data is
 * written only when a store method runs. Load methods fill that object, DoDataExchange moves
 * values between it and the dialog, and store methods copy it out. Each amount passes through
 * ExchangeAmount, which wraps the DDX call in a limit check. The amount buttons are attached by
 * the first exchange and released in OnDetach, which makes the editor ready for another dialog.
 */
#include "fields_ui/currency_field_editors.h"

#include "fields_ui/date_field_editors.h"
#include "fields_ui/field_dialog_ids.h"
#include "foundation/currency_amount.h"
#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "ui/message_box.h"
#include "ui/my_data_exchange.h"

namespace {

// DDX_CURRENCY_REQUIRED is passed either way; without validation DDX_CURRENCY_NO_CHECKS is added
// to it.
UINT AmountFlags(BOOL bValidate)
{
    return bValidate ? DDX_CURRENCY_REQUIRED : DDX_CURRENCY_REQUIRED | DDX_CURRENCY_NO_CHECKS;
}

// An amount typed beyond the largest that a currency field holds would be stored as
// that largest amount without a word; it is refused instead. The text is read before
// the exchange rewrites the box.
class CAmountLimitCheck {
public:
    CAmountLimitCheck(CDataExchange* pDX, int nId, BOOL bValidate) : m_pDX(pDX), m_nId(nId)
    {
        // Text is captured only when values move from dialog to data with validation on. In every
        // other case Check returns at once.
        m_bActive = bValidate && pDX->m_bSaveAndValidate;
        if (m_bActive)
            pDX->m_pDlgWnd->GetDlgItemText(nId, m_strText);
    }
    void Check(const CCurrencyAmount& amount)
    {
        // An amount below the limit cannot have been cut down, so the text needs counting only
        // when the limit is reached.
        if (!m_bActive || !amount.HasValue() || amount.GetUnits() < CURRENCY_MAX_UNITS)
            return;
        // Only the whole part counts. Text without a decimal separator is counted to its end.
        int nEnd = m_strText.Find(GetLocaleDecimalSeparator());
        if (nEnd < 0)
            nEnd = m_strText.GetLength();
        int nDigits = 0;
        // Leading zeros and grouping marks are skipped: "0012,345,678.50" gives 8 digits and is
        // refused, while "0,009,999,999" gives 7 and passes.
        for (int i = 0; i < nEnd; ++i)
            if (isdigit(BYTE(m_strText[i])) && (nDigits > 0 || m_strText[i] != '0'))
                ++nDigits;
        if (nDigits <= 7)
            return;
        CCurrencyAmount largest;
        largest.SetFromDouble(double(CURRENCY_MAX_UNITS) + 0.99);
        largest.m_bHasValue = TRUE;
        // Names the box that Fail returns the focus to, so it must come before Fail. The warning
        // also comes first, since Fail leaves the exchange by an exception.
        m_pDX->PrepareEditCtrl(m_nId);
        ShowWarning(
            nullptr, 0, "The maximum amount you may enter here is %s",
            LPCTSTR(largest.Format(g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat)));
        m_pDX->Fail();
    }

private:
    CDataExchange* m_pDX;
    int m_nId;
    BOOL m_bActive;
    CString m_strText;
};

// The order matters: the check object must read the typed text before DDX_Currency runs, and can
// judge the amount only afterwards.
void ExchangeAmount(CDataExchange* pDX, int nId, CCurrencyAmount& amount, BOOL bValidate)
{
    CAmountLimitCheck limit(pDX, nId, bValidate);
    DDX_Currency(pDX, nId, amount, AmountFlags(bValidate));
    limit.Check(amount);
}

void EnableAmount(CCurrencyButton& button, BOOL bEnable)
{
    // Before the first exchange the button has no window, and the call then does nothing.
    if (button.GetSafeHwnd() != nullptr)
        button.EnableWithField(bEnable);
}

} // namespace

CCurrencyFieldMatchDataEditor::CCurrencyFieldMatchDataEditor(CReg* pContext)
    : CFieldMatchDataEditor(pContext, new CCurrencyFieldMatchData)
{}

// Copies member by member, so a member added to the condition must be added here and in
// StoreCondition. The cast is unchecked: the argument must be a currency condition.
void CCurrencyFieldMatchDataEditor::LoadCondition(const CFieldMatchData* pCondition)
{
    const auto* p = static_cast<const CCurrencyFieldMatchData*>(pCondition);
    Working()->m_nField = p->m_nField;
    Working()->m_nMode = p->m_nMode;
    Working()->m_nOperator = p->m_nOperator;
    Working()->m_amount = p->m_amount;
}

void CCurrencyFieldMatchDataEditor::StoreCondition(CFieldMatchData* pCondition)
{
    auto* p = static_cast<CCurrencyFieldMatchData*>(pCondition);
    p->m_nField = Working()->m_nField;
    p->m_nMode = Working()->m_nMode;
    p->m_nOperator = Working()->m_nOperator;
    p->m_amount = Working()->m_amount;
}

BOOL CCurrencyFieldMatchDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidate)
{
    // Attached once per dialog; later exchanges find the window and go straight to the amount.
    if (m_button.GetSafeHwnd() == nullptr)
        CCurrencyButton::AttachToField(pDX, IDC_CURRENCY_MATCH_AMOUNT, m_button, nullptr);
    ExchangeAmount(pDX, IDC_CURRENCY_MATCH_AMOUNT, Working()->m_amount, bValidate);
    DDX_RadioRange(pDX, 0, 5, IDC_CURRENCY_MATCH_KIND, Working()->m_nOperator);
    return TRUE;
}

void CCurrencyFieldMatchDataEditor::OnDetach(CWnd*) { DestroyButtonWindow(m_button); }

UINT CCurrencyFieldMatchDataEditor::GetDialogId() const { return IDD_CURRENCY_FIELD_MATCH; }

CCurrencyFieldReplaceDataEditor::CCurrencyFieldReplaceDataEditor(CReg* pContext, EField nField, BOOL bMayClear)
    : CFieldReplaceDataEditor(pContext, bMayClear)
{
    // The base constructor takes no replacement object, so Working() has its currency object only
    // from here on.
    m_pReplace = new CCurrencyFieldReplaceData(nField);
}

void CCurrencyFieldReplaceDataEditor::LoadReplace(const CFieldReplaceData* pReplace)
{
    *Working() = *static_cast<const CCurrencyFieldReplaceData*>(pReplace);
}

void CCurrencyFieldReplaceDataEditor::StoreReplace(CFieldReplaceData* pReplace)
{
    *static_cast<CCurrencyFieldReplaceData*>(pReplace) = *Working();
}

void CCurrencyFieldReplaceDataEditor::EnableControls(CWnd* pDialog, BOOL bFind, BOOL bChange)
{
    EnableRadioGroup(pDialog, IDC_CURRENCY_FIND_KIND, bFind);
    EnableAmount(m_findButton, bFind);
    EnableAmount(m_newButton, bChange);
}

// The find and new amounts have separate validation flags, so one part can be left unchecked while
// the other is enforced. The find amount goes first, so its refusal is reported before the new
// amount is looked at.
BOOL CCurrencyFieldReplaceDataEditor::DoDataExchange(CDataExchange* pDX, BOOL bValidateFind, BOOL bValidateChange)
{
    DDX_RadioRange(pDX, 0, 5, IDC_CURRENCY_FIND_KIND, Working()->m_nOperator);
    if (m_findButton.GetSafeHwnd() == nullptr)
        CCurrencyButton::AttachToField(pDX, IDC_CURRENCY_FIND_AMOUNT, m_findButton, nullptr);
    ExchangeAmount(pDX, IDC_CURRENCY_FIND_AMOUNT, Working()->m_findAmount, bValidateFind);
    if (m_newButton.GetSafeHwnd() == nullptr)
        CCurrencyButton::AttachToField(pDX, IDC_CURRENCY_NEW_AMOUNT, m_newButton, nullptr);
    ExchangeAmount(pDX, IDC_CURRENCY_NEW_AMOUNT, Working()->m_newAmount, bValidateChange);
    return TRUE;
}

void CCurrencyFieldReplaceDataEditor::OnDetach(CWnd*)
{
    DestroyButtonWindow(m_findButton);
    DestroyButtonWindow(m_newButton);
}

UINT CCurrencyFieldReplaceDataEditor::GetDialogId() const { return IDD_CURRENCY_FIELD_REPLACE; }
