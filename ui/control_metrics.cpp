#include "ui/control_metrics.h"

#include "platform/gui/tab_ctrl.h"
#include "ui/ui_globals.h"

namespace {

CControlMetrics g_metrics;
int g_nRuns = 0;

CRect ItemRect(CWnd* dialog, int id)
{
    CRect r;
    if (CWnd* item = dialog->GetDlgItem(id))
        item->GetWindowRect(&r);
    return r;
}

} // namespace

BOOL CDiscoverControlMetricsDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    CRect check1 = ItemRect(this, 39175);
    CRect check2 = ItemRect(this, 39176);
    g_metrics.checkBoxSize = CSize(check1.Height(), check1.Height());
    g_metrics.checkBoxGap = check2.top - check1.bottom;

    CRect group = ItemRect(this, 39181);
    CRect inner;
    CRect label = ItemRect(this, 39180);
    CRect edit = ItemRect(this, 39179);
    inner.UnionRect(&label, &edit);
    g_metrics.groupBoxLeft = inner.left - group.left;
    g_metrics.groupBoxTop = inner.top - group.top;
    g_metrics.groupBoxRight = group.right - inner.right;
    g_metrics.groupBoxBottom = group.bottom - inner.bottom;

    if (CTabCtrl* tab = static_cast<CTabCtrl*>(GetDlgItem(39182))) {
        CFont* font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        tab->SetFont(font);
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>("Hi");
        tab->SendMessage(TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        CRect r(100, 100, 500, 500);
        tab->SendMessage(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
        g_metrics.tabFrameLeft = 100 - r.left;
        g_metrics.tabFrameTop = 100 - r.top;
        g_metrics.tabFrameSums = CSize((r.right - 500) + (100 - r.left), (r.bottom - 500) + (100 - r.top));
    }

    if (CWnd* ok = GetDlgItem(IDOK)) {
        CString text;
        ok->GetWindowText(text);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HFONT font = reinterpret_cast<HFONT>(ok->SendMessage(WM_GETFONT));
        CFont* old = nullptr;
        if (font != nullptr)
            old = dc.SelectObject(CFont::FromHandle(font));
        g_metrics.okTextSize = dc.GetTextExtent(text);
        if (old != nullptr)
            dc.SelectObject(old);
    }
    g_metrics.measured = TRUE;
    EndDialog(3);
    return TRUE;
}

const CControlMetrics& GetControlMetrics()
{
    DiscoverControlMetricsOnce();
    return g_metrics;
}

int GetControlMetricsDialogRuns() { return g_nRuns; }

void DiscoverControlMetricsOnce()
{
    if (g_metrics.measured)
        return;
    ++g_nRuns;
    CDiscoverControlMetricsDlg dialog;
    dialog.DoModal();
}

CSize GetCheckBoxSize() { return GetControlMetrics().checkBoxSize; }
int GetCheckBoxGap() { return GetControlMetrics().checkBoxGap; }
int GetGroupBoxMarginLeft() { return GetControlMetrics().groupBoxLeft; }
int GetGroupBoxMarginTop() { return GetControlMetrics().groupBoxTop; }
int GetGroupBoxMarginRight() { return GetControlMetrics().groupBoxRight; }
int GetGroupBoxMarginBottom() { return GetControlMetrics().groupBoxBottom; }
int GetDiscoveredMetricA() { return GetControlMetrics().tabFrameLeft; }
int GetDiscoveredMetricB() { return GetControlMetrics().tabFrameTop; }
CSize GetDiscoveredSize() { return GetControlMetrics().tabFrameSums; }
CSize GetOkTextSize() { return GetControlMetrics().okTextSize; }
