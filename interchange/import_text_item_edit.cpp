// A column's editor, a dialog of the field's family.
#include "interchange/import_text_item.h"

#include "fields/field_val.h"
#include "fields_ui/field_editor_table.h"
#include "fields_ui/import_text_item_dlg.h"
#include "interchange/import_gedcom_dlg.h"
#include "platform/gui/dialog.h"

#include <memory>
#include <typeinfo>

BOOL CImportTextItem::Edit(int nModeFlags, CReg& reg, CWnd* pParent)
{
    if (m_pPrototype == nullptr)
        return FALSE;
    std::unique_ptr<CDialog> pDialog(CreateImportItemDlg(*m_pPrototype, pParent, GetValueRegister(reg)));
    auto* pEditor = dynamic_cast<CImportTextItemDlg*>(pDialog.get());
    if (pEditor == nullptr)
        return FALSE;
    const BOOL bOwnEditor = typeid(*pEditor) != typeid(CImportTextItemDlg);
    if ((nModeFlags & (IMPORTITEM_FIXED_WIDTH | IMPORTITEM_GEDCOM)) == 0 && !bOwnEditor)
        return TRUE;
    pEditor->m_nModeFlags = nModeFlags;
    // A GEDCOM tag's editor tells of the GEDCOM import, not of a text file's columns.
    if ((nModeFlags & IMPORTITEM_GEDCOM) != 0)
        pEditor->m_nHelpId = IDD_IMPORT_GEDCOM;
    pEditor->m_nColumn = m_nColumn;
    pEditor->m_nWidth = m_nWidth;
    pEditor->m_strOptions = m_strParameters;
    pEditor->m_strTag = m_strTag;
    if (pEditor->DoModal() != IDOK)
        return FALSE;
    m_nWidth = pEditor->m_nWidth;
    m_nColumn = pEditor->m_nColumn;
    m_strParameters = pEditor->m_strOptions;
    m_strTag = pEditor->m_strTag;
    return TRUE;
}
