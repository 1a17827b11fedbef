#include "ui/dyn_data_sheet.h"

#include "platform/gui/tab_ctrl.h"
#include "ui/dyn_data_dlg.h"
#include "ui/ui_globals.h"

#include <algorithm>

namespace {

// Lays out the items of every page inside itself, one page after another,
// so that each page learns its size; then ends at once.
class CDynDataMeasuringDlg : public CDynDataDlg {
public:
    explicit CDynDataMeasuringDlg(CDynDataSheet* pSheet) : m_pSheet(pSheet) {}

    BOOL OnInitDialog() override
    {
        CMyDialog::OnInitDialog();
        for (CDynDataPage* page : m_pSheet->m_aDynPages) {
            CWnd* pageOwner = page->m_pOwner;
            page->m_pOwner = this;
            if (page->CreateItemControls())
                page->LayOut();
            page->Clear();
            page->m_pOwner = pageOwner;
        }
        EndDialog(IDABORT);
        return FALSE;
    }

private:
    CDynDataSheet* m_pSheet;
};

} // namespace

CDynDataSheet::CDynDataSheet(const char* caption, CWnd* parent, UINT firstPage)
    : CMyPropertySheet(caption, parent, firstPage), m_nNextPage(0)
{}

CDynDataSheet::~CDynDataSheet()
{
    for (CDynDataPage* page : m_aDynPages)
        delete page;
}

CDynDataPage* CDynDataSheet::CreatePage(UINT nTemplateId) { return new CDynDataPage(nTemplateId); }

CDynDataPage* CDynDataSheet::AddNextPage()
{
    if (m_nNextPage >= DYN_DATA_MAX_PAGES)
        return nullptr;
    CDynDataPage* page = CreatePage(IDD_DYN_DATA_PAGE_FIRST + m_nNextPage++);
    m_aDynPages.push_back(page);
    AddPage(page);
    return page;
}

INT_PTR CDynDataSheet::DoModal()
{
    CWnd* parent = m_pParentWnd;
    BOOL disabled = parent != nullptr && parent->IsWindowEnabled();
    if (disabled)
        parent->EnableWindow(FALSE);
    CDynDataMeasuringDlg measuring(this);
    measuring.DoModal();
    int cx = 0, cy = 0;
    for (CDynDataPage* page : m_aDynPages) {
        cx = std::max(cx, static_cast<int>(page->m_sizeLayout.cx));
        cy = std::max(cy, static_cast<int>(page->m_sizeLayout.cy));
    }
    m_bUseMinPageExtent = TRUE;
    m_nMinPageWidth = cx;
    m_nMinPageHeight = cy;
    if (disabled) {
        parent->EnableWindow(TRUE);
        parent->SetActiveWindow();
    }
    return CMyPropertySheet::DoModal();
}

BOOL CDynDataSheet::OnInitDialog()
{
    BOOL result = CMyPropertySheet::OnInitDialog();
    if (CTabCtrl* tabs = GetTabControl()) {
        if (g_pDialogFont != nullptr)
            tabs->SetFont(g_pDialogFont);
        for (size_t i = 0; i < m_aDynPages.size(); ++i) {
            CString caption = m_aDynPages[i]->m_strTabCaption;
            if (caption.IsEmpty())
                continue;
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.GetBuffer();
            tabs->SetItem(static_cast<int>(i), &item);
            caption.ReleaseBuffer();
        }
    }
    return result;
}
