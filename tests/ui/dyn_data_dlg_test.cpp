// Dialogs generated from item lists: placement down and across, framed
// groups with aligned labels, the buttons, failures and change reports.
#include "ui/control_metrics.h"
#include "ui/dyn_data_dlg.h"

#include "platform/gui/modal_answers.h"

#include "tests/support/window_pictures.h"
#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// A label and an edit made from the prototypes, with fixed sizes.
class CLabelEditItem : public CDynDataDlgOrPageMixin::CItem {
public:
    CLabelEditItem(const char* label, int cxLabel, int cxEdit, DWORD flags = 0, BOOL fail = FALSE)
        : m_cxEdit(cxEdit), m_bFail(fail)
    {
        m_strLabel = label;
        m_cxLabel = cxLabel;
        m_dwFlags = flags;
    }
    BOOL CreateControls(CWnd*, CDynDataDlgOrPageMixin* pMixin, CWnd* pPrevious) override
    {
        if (m_bFail)
            return FALSE;
        HWND label = pMixin->CreatePrototype(39353, pPrevious);
        HWND edit = pMixin->CreatePrototype(39354, CWnd::FromHandle(label));
        if (label == nullptr || edit == nullptr)
            return FALSE;
        ::SetWindowText(label, m_strLabel);
        m_aControls.Add(label);
        m_aControls.Add(edit);
        return TRUE;
    }
    void GetSize(SIZE* pSize) override
    {
        pSize->cx = m_cxLabel + kGap + m_cxEdit;
        pSize->cy = kHeight;
    }
    void SetColumnWidths(int cxLabel, int cxControl) override
    {
        m_cxLabel = cxLabel;
        m_cxEdit = cxControl - kGap;
    }
    void MoveTo(int x, int y) override
    {
        ::MoveWindow(m_aControls[0], x, y, m_cxLabel, kHeight, TRUE);
        ::MoveWindow(m_aControls[1], x + m_cxLabel + kGap, y, m_cxEdit, kHeight, TRUE);
    }
    BOOL OwnsNotification(UINT nCode, UINT) override { return nCode == EN_CHANGE; }

    static constexpr int kGap = 4;
    static constexpr int kHeight = 20;
    int m_cxEdit;
    BOOL m_bFail;
};

class CCountingDlg : public CDynDataDlg {
public:
    std::vector<int> changes;
    void OnItemChanged(int nItem) override { changes.push_back(nItem); }
};

CRect ClientRectOf(CWnd* dlg, HWND h)
{
    CRect rc;
    ::GetWindowRect(h, &rc);
    dlg->ScreenToClient(&rc);
    return rc;
}

int UnitX() { return LOWORD(::GetDialogBaseUnits()); }

class DynDataDlgTest : public ::testing::Test {
protected:
    // The group-box margins are measured once, before any scripted answer waits.
    static void SetUpTestSuite() { DiscoverControlMetricsOnce(); }
    void TearDown() override { AfxClearModalAnswers(); }
    // Runs the dialog, looking at it once it is laid out.
    INT_PTR Run(std::function<void(CWnd*)> look)
    {
        AfxPushModalAnswer("", [look](CWnd* pDlg) {
            look(pDlg);
            return IDCANCEL;
        });
        return dlg.DoModal();
    }
    CCountingDlg dlg;
};

TEST_F(DynDataDlgTest, OneItemStandsAtTheMarginsWithTheButtonsBelowOnTheRight)
{
    auto* item = new CLabelEditItem("Name:", 40, 100);
    dlg.AddItem(item);
    CRect label, cancel, ok, client;
    int firstId = 0;
    Run([&](CWnd* pDlg) {
        firstId = ::GetDlgCtrlID(item->m_aControls[0]);
        label = ClientRectOf(pDlg, item->m_aControls[0]);
        cancel = ClientRectOf(pDlg, pDlg->GetDlgItem(IDCANCEL)->m_hWnd);
        ok = ClientRectOf(pDlg, pDlg->GetDlgItem(IDOK)->m_hWnd);
        pDlg->GetClientRect(&client);
    });
    int ux = UnitX(), uy = ux / 2;
    EXPECT_EQ(label.TopLeft(), CPoint(ux, uy));
    EXPECT_EQ(cancel.top, uy + CLabelEditItem::kHeight + uy + uy);
    EXPECT_EQ(cancel.right, client.right - ux);
    EXPECT_EQ(ok.right, cancel.left - ux);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_EQ(client.bottom, cancel.bottom + uy);
    // The prototypes are gone; the generated ids start after them.
    EXPECT_EQ(firstId, IDC_DYN_FIRST_GENERATED);
}

TEST_F(DynDataDlgTest, ItemsStackDownwardsOrStandSideBySideInANewColumn)
{
    auto* a = new CLabelEditItem("A:", 30, 80);
    auto* b = new CLabelEditItem("Longer label:", 70, 60);
    auto* c = new CLabelEditItem("C:", 20, 50, DYNITEM_NEW_COLUMN);
    dlg.AddItem(a);
    dlg.AddItem(b);
    dlg.AddItem(c);
    CRect ra, rb, rc, rbEdit, raEdit;
    Run([&](CWnd* pDlg) {
        ra = ClientRectOf(pDlg, a->m_aControls[0]);
        raEdit = ClientRectOf(pDlg, a->m_aControls[1]);
        rb = ClientRectOf(pDlg, b->m_aControls[0]);
        rbEdit = ClientRectOf(pDlg, b->m_aControls[1]);
        rc = ClientRectOf(pDlg, c->m_aControls[0]);
    });
    int ux = UnitX(), uy = ux / 2;
    EXPECT_EQ(rb.top, ra.bottom + uy);
    EXPECT_EQ(rb.left, ra.left);
    // The labels of the run are aligned to the longest.
    EXPECT_EQ(ra.Width(), 70);
    EXPECT_EQ(raEdit.left, rbEdit.left);
    EXPECT_EQ(rc.top, ra.top);
    EXPECT_EQ(rc.left, rbEdit.right + ux);
}

TEST_F(DynDataDlgTest, AGroupGetsOneCaptionedBoxAroundItsItems)
{
    auto* a = new CLabelEditItem("Sires", 30, 80, DYNITEM_GROUP_START);
    auto* b = new CLabelEditItem("Dams of the line:", 90, 60);
    auto* c = new CLabelEditItem("C:", 20, 50, DYNITEM_GROUP_END);
    auto* d = new CLabelEditItem("After:", 40, 40);
    dlg.AddItem(a);
    dlg.AddItem(b);
    dlg.AddItem(c);
    dlg.AddItem(d);
    std::vector<ChildInfo> children;
    CRect ra, rc, rd;
    Run([&](CWnd* pDlg) {
        children = ListChildren(pDlg);
        ra = ClientRectOf(pDlg, a->m_aControls[0]);
        rc = ClientRectOf(pDlg, c->m_aControls[0]);
        rd = ClientRectOf(pDlg, d->m_aControls[0]);
    });
    EXPECT_EQ(dlg.m_aGroupBoxes.GetSize(), 1);
    const ChildInfo* box = nullptr;
    for (const ChildInfo& child : children)
        if (child.text == "Sires" && child.rect.Height() > CLabelEditItem::kHeight)
            box = &child;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->rect.PtInRect(ra.TopLeft()));
    EXPECT_TRUE(box->rect.PtInRect(rc.BottomRight() - CSize(1, 1)));
    EXPECT_FALSE(box->rect.PtInRect(rd.TopLeft()));
    EXPECT_EQ(ra.Width(), 90);
    EXPECT_EQ(rc.Width(), 90);
    EXPECT_EQ(rd.top, box->rect.bottom + UnitX() / 2);
    // The items stand inside the box by the measured margins.
    EXPECT_EQ(ra.left - box->rect.left, GetGroupBoxMarginLeft() > 0 ? GetGroupBoxMarginLeft() : UnitX());
}

TEST_F(DynDataDlgTest, NoItemsOrAFailingItemEndTheDialogAtOnce)
{
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    CCountingDlg failing;
    auto* a = new CLabelEditItem("A:", 30, 80);
    failing.AddItem(a);
    failing.AddItem(new CLabelEditItem("B:", 30, 80, 0, TRUE));
    EXPECT_EQ(failing.DoModal(), IDABORT);
    EXPECT_EQ(a->m_aControls.GetSize(), 0);
}

TEST_F(DynDataDlgTest, TwoChangesOfOneItemAreReportedOnce)
{
    auto* a = new CLabelEditItem("A:", 30, 80);
    auto* b = new CLabelEditItem("B:", 30, 80, DYNITEM_DISABLED);
    dlg.AddItem(a);
    dlg.AddItem(b);
    BOOL bEnabled = TRUE;
    AfxPushModalAnswer("", [&](CWnd* pDlg) {
        bEnabled = ::IsWindowEnabled(b->m_aControls[1]);
        HWND edit = a->m_aControls[1];
        WPARAM wp = MAKEWPARAM(::GetDlgCtrlID(edit), EN_CHANGE);
        pDlg->SendMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(edit));
        pDlg->SendMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(edit));
        pDlg->PostMessage(WM_COMMAND, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    dlg.DoModal();
    EXPECT_FALSE(bEnabled);
    EXPECT_EQ(dlg.changes, std::vector<int>{0});
}

// A label and edit that paint a swatch of their own beside the edit, in the
// colour the item last refreshed to.
class CSwatchItem : public CLabelEditItem {
public:
    CSwatchItem(int kind) : CLabelEditItem("Colour:", 40, 60) { m_nKind = kind; }
    void PaintSelfDrawingPart(CDC* pDC) override
    {
        ++m_nPaints;
        const CRect edit = GetControlsRect();
        pDC->FillSolidRect(CRect(edit.right + 2, edit.top, edit.right + 22, edit.bottom), m_crSwatch);
    }
    void RefreshSelfDrawingPart() override
    {
        ++m_nRefreshes;
        m_crSwatch = RGB(200, 0, 0);
    }
    int m_nPaints = 0, m_nRefreshes = 0;
    COLORREF m_crSwatch = RGB(0, 0, 200);
};

TEST_F(DynDataDlgTest, OnlySelfDrawingItemsPaintAndRefreshTheirOwnPart)
{
    struct Case {
        int kind;
        BOOL drawn;
    };
    for (const Case& c : {Case{DYN_ITEM_SELF_DRAWING, TRUE}, Case{0, FALSE}}) {
        CCountingDlg dialog;
        auto* item = new CSwatchItem(c.kind);
        dialog.AddItem(item);
        int red = 0;
        AfxPushModalAnswer("", [&](CWnd* pDlg) {
            static_cast<CDynDataDlg*>(pDlg)->RefreshControls();
            pDlg->Invalidate();
            pDlg->UpdateWindow();
            const QImage picture = GrabPicture(*pDlg, "dyn-data-self-drawing");
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    red += picture.pixel(x, y) == qRgb(200, 0, 0) ? 1 : 0;
            return IDCANCEL;
        });
        dialog.DoModal();
        EXPECT_EQ(c.drawn, item->m_nPaints > 0) << c.kind;
        EXPECT_EQ(c.drawn, item->m_nRefreshes > 0) << c.kind;
        EXPECT_EQ(c.drawn, red > 100) << c.kind << " red pixels " << red;
    }
}

} // namespace
