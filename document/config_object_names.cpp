/*
 * Compares names without regard to case and refills a list or combo box from a collection's maps.
 */
#include "document/config_object_names.h"

#include "ui/list_or_combo_ref.h"

BOOL IsConfigObjectNameIn(const CStringArray& names, const char* pszName)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i].CompareNoCase(pszName) == 0)
            return TRUE;
    return FALSE;
}

void FillConfigObjectNames(CListOrComboRef& box, const CNamedStringMap& texts, const CNamedIntMap& values)
{
    CWnd* pWnd = box.GetWnd();
    // Read before ResetContent, which clears the selection.
    const int nSelected = box.GetCurSel();
    pWnd->SetRedraw(FALSE);
    box.ResetContent();
    POSITION pos = texts.GetStartPosition();
    while (pos != nullptr) {
        CString strName;
        CString strText;
        texts.GetNextAssoc(pos, strName, strText);
        // Stands for "not set" when the name has no value.
        int nValue = -1;
        values.Lookup(strName, nValue);
        box.AddItem(strName, -1, DWORD_PTR(nValue));
    }
    // Restores the position, not the name, and limits it to the last item: position 5 with three
    // names left becomes 2.
    if (nSelected >= 0 && box.GetCount() > 0)
        box.SetCurSel(std::min(nSelected, box.GetCount() - 1));
    pWnd->SetRedraw(TRUE);
    pWnd->Invalidate();
}
