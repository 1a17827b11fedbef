/*
 * Wraps the condition and sort order controls in property pages that work alike. Each page sets
 * its controls up after the base class, offers them commands first, and lets the user leave only
 * when they accept their contents.
 */
#include "fields_ui/ent_search_pages.h"

namespace {

void SetPageCaption(CPropertyPage& page, CString& strCaption, LPCTSTR pszCaption)
{
    if (pszCaption == nullptr)
        return;
    // The sheet structure keeps a bare pointer into this string's buffer, so the string must
    // belong to the page and stay unchanged afterwards. A null caption leaves the template's own
    // title in use.
    strCaption = pszCaption;
    page.m_psp.pszTitle = strCaption;
    page.m_psp.dwFlags |= PSP_USETITLE;
}

} // namespace

CEntMatchPage::CEntMatchPage(LPCTSTR pszCaption) : CMyPropertyPage(IDD_ENT_MATCH_PAGE)
{
    SetPageCaption(*this, m_strCaption, pszCaption);
}

BOOL CEntMatchPage::OnInitDialog()
{
    CMyPropertyPage::OnInitDialog();
    m_ctrls.OnInitCtrls(this);
    return TRUE;
}

// The base class goes first; if it refuses, the controls are not asked. FALSE keeps this page
// active, which also stops OK on the sheet.
BOOL CEntMatchPage::OnKillActive() { return CMyPropertyPage::OnKillActive() && m_ctrls.OnOkCtrls(); }

BOOL CEntMatchPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_ctrls.m_pHost != nullptr && m_ctrls.OnCtrlCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CMyPropertyPage::OnCommand(wParam, lParam);
}

CEntComparePage::CEntComparePage(LPCTSTR pszCaption) : CMyPropertyPage(IDD_ENT_COMPARE_PAGE)
{
    SetPageCaption(*this, m_strCaption, pszCaption);
}

BOOL CEntComparePage::OnInitDialog()
{
    CMyPropertyPage::OnInitDialog();
    m_ctrls.OnInitCtrls(this);
    return TRUE;
}

BOOL CEntComparePage::OnKillActive() { return CMyPropertyPage::OnKillActive() && m_ctrls.OnOkCtrls(); }

BOOL CEntComparePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // As on the conditions page, commands that arrive before OnInitCtrls has set the host go
    // straight to the base class.
    if (m_ctrls.m_pHost != nullptr && m_ctrls.OnCtrlCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CMyPropertyPage::OnCommand(wParam, lParam);
}
