/*
 * Adapts the general list dialog to contact titles purely by setting inherited members in the
 * constructor.
 */
#include "records/contact_titles_dlg.h"

#include "records/contact_title.h"
#include "records/contact_title_map_mgr.h"

CContactTitlesDlg::CContactTitlesDlg(CKnDoc* pDoc, CWnd* pParent)
    : CKnDocConfigObjectsDlg(pDoc, IDD_CONTACT_TITLES, pParent, 0)
{
    m_pKindClass = RUNTIME_CLASS(CContactTitle);
    m_bNoEditing = TRUE;
    m_bExtendedNames = TRUE;
    m_bPlainList = TRUE;
    // The same texts as the map manager's, so both name the kind alike.
    m_strKindName = GetContactTitleKindName();
    m_strKindNamePlural = GetContactTitleKindNamePlural();
    m_strHelpText = GetContactTitleHelpText();
    m_nHelpId = 711;
}
