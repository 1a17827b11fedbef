// Turning the pages of the program's property sheets in the application tests.
#pragma once

#include "platform/gui/property_sheet.h"

// The page of a sheet whose tab reads the caption, made the active one on the way (a page
// is made when first shown); null when no tab reads it.
inline CWnd* SheetPage(CWnd* pSheet, const char* caption)
{
    auto* sheet = static_cast<CPropertySheet*>(pSheet);
    for (int n = 0; n < sheet->GetPageCount(); ++n) {
        sheet->SetActivePage(n);
        CWnd* page = sheet->GetActivePage();
        CString text;
        page->GetWindowText(text);
        if (text == caption)
            return page;
    }
    return nullptr;
}
