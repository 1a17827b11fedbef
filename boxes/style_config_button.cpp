/*
 * Ties a dialog's button to the style set it edits: a click opens the sheet on a copy of the set,
 * and OK copies the result back and rewrites the description beside the button. Both exchange
 * functions find the button as the window after the description control. The attaching one has to
 * run before the loading or saving one, which recognises the button by its attached object and
 * does nothing without it.
 */
#include "boxes/style_config_button.h"

#include "boxes/style_config_info.h"
#include "boxes/style_config_sheet.h"
#include "platform/gui/data_exchange.h"
#include "ui/date_button.h"

CStyleConfigButton::CStyleConfigButton()
{
    m_options.Clear();
    m_pClickHandler = this;
}

BOOL CStyleConfigButton::Attach(CWnd* dialog, const char* tipText, HWND button, CStyleConfigInfo* config,
                                BOOL gatedAllowed, CReg* reg)
{
    if (button == nullptr || !SubclassWindow(button))
        return FALSE;
    m_pConfig = config;
    m_bGatedAllowed = gatedAllowed;
    m_pReg = reg;
    // The previous sibling in window order, so the dialog template must place the description
    // directly before the button.
    m_hDescription = ::GetWindow(button, GW_HWNDPREV);
    SetImage(1351, RGB(255, 0, 255), 16, 15, 0, 0);
    CString tip(tipText != nullptr && *tipText != '\0'
                    ? tipText
                    : "In this box you will see a description of the selected style.");
    tip += "\r\n\r\nTo change the style, click the 'Change' button.";
    SetHelpTexts(GetWindowToolTips(dialog), TRUE, tip, "Click here to change the selected style.");
    return TRUE;
}

void CStyleConfigButton::SetOptions(const CStyleOptions& options)
{
    m_options.Copy(options);
    if (m_hDescription != nullptr && ::IsWindow(m_hDescription) && m_pConfig != nullptr)
        CWnd::FromHandle(m_hDescription)->SetWindowText(m_pConfig->DescribeOptions(m_options));
}

BOOL CStyleConfigButton::HandleClick(CMyButton*)
{
    if (m_pConfig == nullptr)
        return TRUE;
    CStyleConfigSheet sheet(this, m_pReg, GetPopupAltPos(), GetPopupPos(), m_pConfig, m_bGatedAllowed, m_bAreaChoice,
                            m_options);
    // The sheet edits its own copy, so any result but OK leaves this set and its description as
    // they were.
    if (sheet.DoModal() == IDOK)
        SetOptions(sheet.m_options);
    return TRUE;
}

void DDX_StyleConfigButton(CDataExchange* pDX, int descriptionId, CStyleConfigButton& button, const char* tipText,
                           CStyleConfigInfo* config, BOOL gatedAllowed, CReg* reg)
{
    // Data exchange runs for each load and save, but a window can be taken over just once.
    if (button.GetSafeHwnd() != nullptr)
        return;
    HWND description = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), descriptionId);
    HWND next = description != nullptr ? ::GetWindow(description, GW_HWNDNEXT) : nullptr;
    if (next != nullptr)
        button.Attach(pDX->m_pDlgWnd, tipText, next, config, gatedAllowed, reg);
}

void DDXStyleConfigButton(CDataExchange* pDX, int descriptionId, CStyleOptions& options)
{
    HWND description = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), descriptionId);
    HWND next = description != nullptr ? ::GetWindow(description, GW_HWNDNEXT) : nullptr;
    // The permanent handle map gives null for a window with no C++ object of its own, so a button
    // not yet attached is passed over.
    auto* button = next != nullptr ? dynamic_cast<CStyleConfigButton*>(CWnd::FromHandlePermanent(next)) : nullptr;
    if (button == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        options.Copy(button->m_options);
    else
        button->SetOptions(options);
}
