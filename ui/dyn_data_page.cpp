#include "ui/dyn_data_page.h"

#include "platform/gui/paint_dc.h"
#include "ui/dyn_data_dlg.h"
#include "ui/toolkit_command_ids.h"

BEGIN_MESSAGE_MAP(CDynDataPage, CMyPropertyPage)
    ON_MESSAGE(WM_DYN_ITEM_CHANGED, &CDynDataPage::OnItemChangedMessage)
    ON_WM_PAINT()
    ON_COMMAND_RANGE(ID_DYN_PUSH_BUTTON_MENU_FIRST, ID_DYN_PUSH_BUTTON_MENU_LAST, &CDynDataPage::OnPushButtonMenuCmd)
END_MESSAGE_MAP()

CDynDataPage::CDynDataPage(UINT nTemplateId, UINT nCaptionId)
    : CMyPropertyPage(nTemplateId, nCaptionId), CDynDataDlgOrPageMixin(this, TRUE), m_bInitialised(FALSE)
{}

CDynDataPage::~CDynDataPage() = default;

BOOL CDynDataPage::OnInitDialog()
{
    m_pOwner = this;
    BOOL created = CreateItemControls();
    CMyPropertyPage::OnInitDialog();
    CDynDataDlgOrPageMixin::m_pToolTip = &m_toolTip;
    if (created)
        LayOut();
    m_bInitialised = TRUE;
    return FALSE;
}

void CDynDataPage::OnItemChanged(int) {}

void CDynDataPage::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertyPage::DoDataExchange(pDX);
    ExchangeItems(pDX);
}

BOOL CDynDataPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    NoteCommand(wParam, lParam);
    return CMyPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CDynDataPage::OnItemChangedMessage(WPARAM, LPARAM)
{
    for (int item : TakeChangedItems())
        OnItemChanged(item);
    return 0;
}

void CDynDataPage::OnPaint()
{
    CPaintDC dc(this);
    PaintSeparators(&dc);
}

void CDynDataPage::OnPushButtonMenuCmd(UINT) {}
