/*
 * Turns one collection's name map into the item and image arrays of the base dialog, puts the
 * collection's name in the caption, and gives "Cancel All" a dialog result of its own, distinct
 * from OK and Cancel.
 */
#include "document/select_import_config_items_dlg.h"

BEGIN_MESSAGE_MAP(CSelectImportConfigItemsDlg, CMultiSelStringDlg)
    ON_BN_CLICKED(IDC_CANCEL_ALL, &CSelectImportConfigItemsDlg::OnCancelAll)
END_MESSAGE_MAP()

CSelectImportConfigItemsDlg::CSelectImportConfigItemsDlg(CWnd* pParent)
    : CMultiSelStringDlg(IDD_SELECT_IMPORT_CONFIG_ITEMS, pParent)
{
    m_bNoImages = TRUE;
}

void CSelectImportConfigItemsDlg::SetItems(const CNamedStringMap& texts, const CNamedIntMap& values)
{
    m_astrItems.RemoveAll();
    m_anImages.RemoveAll();
    POSITION pos = texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        texts.GetNextAssoc(pos, strName, strText);
        // A name that values does not hold keeps -1, stored as the largest UINT; it is still
        // added, so both arrays keep the same length and order.
        int nValue = -1;
        values.Lookup(strName, nValue);
        m_astrItems.Add(strName);
        m_anImages.Add(UINT(nValue));
    }
}

BOOL CSelectImportConfigItemsDlg::OnInitDialog()
{
    // The base runs first; the caption is then extended from the window's own text.
    const BOOL bResult = CMultiSelStringDlg::OnInitDialog();
    // Up to eleven collections are offered one after the other: the caption says which.
    if (!m_strKindName.IsEmpty()) {
        CString strCaption;
        GetWindowText(strCaption);
        SetWindowText(strCaption + " - " + m_strKindName);
    }
    return bResult;
}

void CSelectImportConfigItemsDlg::OnCancelAll() { EndDialog(IDC_CANCEL_ALL); }
