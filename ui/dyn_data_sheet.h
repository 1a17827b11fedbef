// CDynDataSheet: a property sheet of generated pages; before it is shown it
// measures every page so that all pages share the largest page size.
#pragma once

#include "ui/dyn_data_page.h"

#include <vector>

class CDynDataSheet : public CMyPropertySheet {
public:
    CDynDataSheet(const char* caption, CWnd* parent = nullptr, UINT firstPage = 0);
    ~CDynDataSheet() override;

    // The next page, added to the sheet; NULL after the tenth.
    CDynDataPage* AddNextPage();
    // Makes the page of a template.
    virtual CDynDataPage* CreatePage(UINT nTemplateId);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    int m_nNextPage;
    std::vector<CDynDataPage*> m_aDynPages;
};
