/*
 * Implements the bars docked along the edges of a frame window. A bar created under a CFrameWnd
 * registers there, keeps the frame in m_pDockSite and unregisters in OnDestroy. For layout,
 * OnSizeParent asks the virtual CalcFixedLayout for a size and cuts a strip from the rectangle
 * shared by the bars, so their order decides who lies outermost. Idle updates reach the virtual
 * OnUpdateCmdUI, which walks buttons or panes with a CCmdUI subclass that turns a handler's calls
 * into visible state. The toolbar's buttons live in its window and are reached by messages; the
 * status bar holds and paints its own panes.
 */
#include "platform/gui/control_bar.h"

#include "platform/core/byte_order.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/window_table_qt.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

// ---------------------------------------------------------------- CControlBar
BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar() : m_dwStyle(0), m_bAutoDelete(FALSE), m_pDockSite(nullptr) {}
CControlBar::~CControlBar() = default;

// A bar that doesn't override this takes no room: with 0 x 0, OnSizeParent leaves the free
// rectangle as it was.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return CSize(0, 0); }

// Looks at the bar's own style bit, not at its parents, so a bar in a hidden frame still keeps its
// strip in the layout.
BOOL CControlBar::IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }

// The fallback serves bars whose parent is no CFrameWnd, such as a toolbar in a dialog, where
// m_pDockSite stays null.
CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockSite != nullptr ? m_pDockSite : GetParentFrame(); }

void CControlBar::PostNcDestroy()
{
    // Only a bar allocated with new may set the flag. Nothing may touch the object after this
    // statement.
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::OnDestroy()
{
    // The frame must drop its pointer now, because PostNcDestroy may delete the bar soon
    // afterwards.
    if (m_pDockSite != nullptr)
        m_pDockSite->RemoveControlBar(this);
    CWnd::OnDestroy();
}

// Bars at the top go down from the top edge, bars at the bottom up from the
// bottom edge, each across the whole width; bars at the left or right edge
// take a column of what is left.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    // The structure is passed from bar to bar: each shrinks rect, and the next one gets what is
    // left. With a free area of 800 x 600 and a top bar 26 high, the strip is 0 to 26 and rect.top
    // becomes 26.
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (layout == nullptr || !IsVisible())
        return 0;
    const BOOL vertical = (m_dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    // The second argument asks for a horizontal shape, hence the negation.
    const CSize size = CalcFixedLayout(layout->bStretch, !vertical);
    // The strip starts as the whole free area and only one side is moved below, so the 32767 that
    // bars report for their long side never becomes a window size.
    CRect strip(layout->rect);
    if (vertical) {
        // Bars at the left or right edge take a column of the free height.
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            strip.right = strip.left + size.cx;
            layout->rect.left += size.cx;
        } else {
            strip.left = strip.right - size.cx;
            layout->rect.right -= size.cx;
        }
        // Columns stand side by side, so their widths add up while the tallest one sets the
        // height. Rows do the reverse further down.
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        strip.top = strip.bottom - size.cy;
        layout->rect.bottom -= size.cy;
    } else {
        // Bars without any alignment bit also land here and are treated as top bars.
        strip.bottom = strip.top + size.cy;
        layout->rect.top += size.cy;
    }
    if (!vertical) {
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        layout->sizeTotal.cy += size.cy;
    }
    // Without bMove the pass only measures: rect and sizeTotal are updated, but no window moves.
    if (layout->bMove)
        MoveWindow(strip.left, strip.top, strip.Width(), strip.Height());
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars are skipped, so their buttons or panes catch up at the first idle update after
    // they are shown.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    CFrameWnd* pTarget = GetDockingFrame();
    // wParam carries the flag that disables commands nobody handles.
    if (pTarget != nullptr)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

// ---------------------------------------------------------------- CToolBar
BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ToolbarWindow32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CToolBarCtrl::SaveState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName)
{
    // The structure lives on the stack and only points at the caller's strings, which is enough
    // because SendMessage returns after the toolbar has handled it. TRUE saves, FALSE restores.
    TBSAVEPARAMS tbs{hKeyRoot, lpszSubKey, lpszValueName};
    SendMessage(TB_SAVERESTORE, TRUE, reinterpret_cast<LPARAM>(&tbs));
}

void CToolBarCtrl::RestoreState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName)
{
    TBSAVEPARAMS tbs{hKeyRoot, lpszSubKey, lpszValueName};
    SendMessage(TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&tbs));
}

// The default button is the image plus 7 pixels each way, 16 x 15 giving 23 x 22, the same margin
// LoadToolBar adds.
CToolBar::CToolBar() : m_hbmImageWell(nullptr), m_sizeButton(23, 22), m_sizeImage(16, 15)
{
    m_toolBarCtrl.m_bTemporary = TRUE;
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    // The CBRS bits are kept here for OnSizeParent and taken out of the window style, where the
    // same bits can have other meanings. dwCtrlStyle is added after the mask, so its bits survive.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD wndStyle = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | WS_CHILD | dwCtrlStyle;
    // Tested on dwStyle, since wndStyle has already lost the alignment bits.
    if (dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))
        wndStyle |= CCS_VERT;
    // The width of 100 is only a start; the layout pass gives the bar its real place.
    if (!CWnd::Create("ToolbarWindow32", nullptr, wndStyle, CRect(0, 0, 100, m_sizeButton.cy + 4), pParentWnd, nID))
        return FALSE;
    // The type check is what makes the static_cast below valid. Under any other parent the bar
    // isn't registered and takes no part in a frame's list.
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
        m_pDockSite->AddControlBar(this);
    }
    SetOwner(pParentWnd);
    return TRUE;
}

// The id travels inside the pointer value; the other overload recovers it for the images.
BOOL CToolBar::LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    // RT_TOOLBAR: WORD version (1), width, height, count, then the ids (0 = separator).
    HRSRC r = ::FindResource(nullptr, lpszResourceName, RT_TOOLBAR);
    if (r == nullptr)
        return FALSE;
    auto* p = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, r)));
    DWORD size = ::SizeofResource(nullptr, r);
    // Eight bytes are the four header words. The test must come before the first word() call,
    // which checks no bounds.
    if (p == nullptr || size < 8)
        return FALSE;
    // The index counts 16-bit words, not bytes: word(3), the count, is at byte 6.
    auto word = [p](int i) { return ReadLE16(p + 2 * i); };
    if (word(0) != 1)
        return FALSE;
    int width = word(1), height = word(2), count = word(3);
    // Five entries need 8 + 2 * 5 = 18 bytes; a shorter resource is refused before its ids are
    // read.
    if (size < static_cast<DWORD>(8 + 2 * count))
        return FALSE;
    std::vector<UINT> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(word(4 + i));
    SetSizes(CSize(width + 7, height + 7), CSize(width, height));
    if (!SetButtons(ids.data(), count))
        return FALSE;
    // Only a numeric resource id can name the matching bitmap. A toolbar loaded by a string name
    // gets its buttons but no images here.
    if (IS_INTRESOURCE(lpszResourceName))
        AfxSetToolBarImages(m_hWnd, static_cast<UINT>(reinterpret_cast<uintptr_t>(lpszResourceName)));
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    // Removes the old buttons from the front. The loop ends only because each deletion lowers the
    // count.
    while (GetToolBarCtrl().GetButtonCount() > 0)
        GetToolBarCtrl().DeleteButton(0);
    // Counts real buttons only, as separators have no picture in the bitmap: the ids 100, 0, 101
    // get images 0, none and 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON b{};
        UINT id = lpIDArray != nullptr ? lpIDArray[i] : 0;
        b.idCommand = static_cast<int>(id);
        b.fsState = TBSTATE_ENABLED;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            // For a separator the toolbar control reads this field as a width in pixels, not as an
            // image index.
            b.iBitmap = 8;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.iBitmap = image++;
        }
        GetToolBarCtrl().AddButtons(1, &b);
    }
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
}

int CToolBar::CommandToIndex(UINT nIDFind) const { return static_cast<int>(GetToolBarCtrl().CommandToIndex(nIDFind)); }
int CToolBar::GetCount() const { return GetToolBarCtrl().GetButtonCount(); }

UINT CToolBar::GetItemID(int nIndex) const
{
    // Zeroed first, so the id is 0 when the toolbar fills nothing in.
    TBBUTTON b{};
    GetToolBarCtrl().GetButton(nIndex, &b);
    return static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const { GetToolBarCtrl().GetItemRect(nIndex, lpRect); }

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON b{};
    GetToolBarCtrl().GetButton(nIndex, &b);
    // The style goes into the low word and the state into the high word, the layout SetButtonStyle
    // takes apart again. State 0x05 (checked and enabled) with style 0 gives 0x00050000.
    return MAKELONG(b.fsStyle, b.fsState);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON b{};
    if (!GetToolBarCtrl().GetButton(nIndex, &b))
        return;
    b.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    // The enabled bit of the old state is carried over, so a caller passing a plain style with a
    // zero high word doesn't disable the button. It also means this method can't disable one;
    // EnableButton does that.
    b.fsState = static_cast<BYTE>(HIWORD(nStyle)) | (b.fsState & TBSTATE_ENABLED);
    // The button is replaced by deleting it and inserting the changed copy at the same index,
    // which keeps its id, image and neighbours.
    GetToolBarCtrl().DeleteButton(nIndex);
    GetToolBarCtrl().InsertButton(nIndex, &b);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON b{};
    GetToolBarCtrl().GetButton(nIndex, &b);
    nID = static_cast<UINT>(b.idCommand);
    nStyle = MAKELONG(b.fsStyle, b.fsState);
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTON b{};
    if (!GetToolBarCtrl().GetButton(nIndex, &b))
        return;
    b.idCommand = static_cast<int>(nID);
    // Only the low word is used. The state stays as read from the button, unlike in
    // SetButtonStyle.
    b.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    b.iBitmap = iImage;
    GetToolBarCtrl().DeleteButton(nIndex);
    GetToolBarCtrl().InsertButton(nIndex, &b);
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // 32767 stands for "as wide as the parent allows". The height is the button plus 4, the same
    // sum CreateEx uses.
    if (bHorz)
        return CSize(32767, m_sizeButton.cy + 4);
    // A column as wide as its widest button.
    int width = m_sizeButton.cx;
    for (int i = 0; i < GetCount(); ++i) {
        CRect rect;
        GetItemRect(i, &rect);
        width = std::max(width, static_cast<int>(rect.right));
    }
    return CSize(width + 2, 32767);
}

namespace {
// Updates one toolbar button: enable, check and indeterminate.
class CToolCmdUI : public CCmdUI {
public:
    // Must be set before DoUpdate, since the overrides use it unchecked.
    CToolBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override
    {
        // Tells DoUpdate that a handler has decided the state, so it doesn't disable the button
        // for lack of one.
        m_bEnableChanged = TRUE;
        m_pBar->GetToolBarCtrl().EnableButton(static_cast<int>(m_nID), bOn);
    }
    void SetCheck(int nCheck) override
    {
        // 0 is off, 1 checked and 2 indeterminate. Both messages are sent each time, so going from
        // 2 to 1 also clears the mixed look.
        m_pBar->GetToolBarCtrl().CheckButton(static_cast<int>(m_nID), nCheck == 1);
        m_pBar->GetToolBarCtrl().SendMessage(TB_INDETERMINATE, m_nID, MAKELONG(nCheck == 2, 0));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {}
};
} // namespace

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        TBBUTTON b{};
        GetToolBarCtrl().GetButton(static_cast<int>(state.m_nIndex), &b);
        // Separators have no command to look up.
        if (b.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nID = static_cast<UINT>(b.idCommand);
        // Commands of the system menu range are left alone.
        state.DoUpdate(pTarget, bDisableIfNoHndler && state.m_nID < 0xF000);
    }
    // Covers child controls placed on the bar, which aren't buttons and so weren't reached by the
    // loop.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---------------------------------------------------------------- CStatusBar
BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

// The unnamed control style is ignored; only dwStyle shapes the window.
BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD wndStyle = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | WS_CHILD;
    if (!CWnd::Create("AfxStatusBar", nullptr, wndStyle, CRect(0, 0, 100, 20), pParentWnd, nID))
        return FALSE;
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(pParentWnd);
        m_pDockSite->AddControlBar(this);
    }
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // The old panes go, along with any text set in them.
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane p{lpIDArray != nullptr ? lpIDArray[i] : 0, SBPS_NORMAL, 0, CString()};
        if (p.nID != ID_SEPARATOR) {
            // Indicator panes are as wide as their string resource.
            CString text;
            if (text.LoadString(p.nID)) {
                p.strText = text;
                // The same font as in OnPaint, so the measured width fits the drawn text. Without
                // a string resource cxText stays 0 and the pane is only its 8 pixels of padding.
                QFontMetrics fm(AfxQFontFromHfont(nullptr));
                p.cxText = fm.horizontalAdvance(AfxToQString(text));
            }
        } else {
            // A separator in first place becomes the borderless message pane that takes the spare
            // width; later ones are ordinary panes.
            p.nStyle = i == 0 ? (SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL;
        }
        m_panes.push_back(p);
    }
    Invalidate();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The first match wins, so with several separators ID_SEPARATOR means the leftmost, which the
    // window text handlers rely on.
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    // Example: with a client width of 400, a stretching pane 0 and text widths 40 and 30, pane 2
    // spans 360 to 398, pane 1 spans 310 to 358 and pane 0 gets 0 to 308.
    CRect client;
    GetClientRect(&client);
    // Panes are laid out from the right; the stretching pane takes the rest.
    int right = client.right - 2;
    std::vector<CRect> rects(m_panes.size());
    int stretch = -1;
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Pane& p = m_panes[static_cast<size_t>(i)];
        // Stops at the rightmost stretching pane. If there is none, stretch stays -1, the second
        // loop doesn't run and the panes sit against the right edge.
        if (p.nStyle & SBPS_STRETCH) {
            stretch = i;
            break;
        }
        int w = p.cxText + 8;
        rects[static_cast<size_t>(i)] = CRect(right - w, 2, right, client.bottom - 1);
        right -= w + 2;
    }
    int left = 0;
    for (int i = 0; i <= stretch; ++i) {
        const Pane& p = m_panes[static_cast<size_t>(i)];
        // Clamped, so in a narrow window the stretching pane shrinks to nothing instead of getting
        // a negative width.
        int w = i == stretch ? std::max(0, right - left) : p.cxText + 8;
        rects[static_cast<size_t>(i)] = CRect(left, 2, left + w, client.bottom - 1);
        left += w + 2;
    }
    if (nIndex >= 0 && nIndex < GetCount())
        *lpRect = rects[static_cast<size_t>(nIndex)];
    else
        *lpRect = CRect(0, 0, 0, 0);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    CString s;
    GetPaneText(nIndex, s);
    return s;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString t = lpszNewText != nullptr ? lpszNewText : "";
    // Idle updates may set the same text again and again; returning early avoids a repaint each
    // time.
    if (m_panes[static_cast<size_t>(nIndex)].strText == t)
        return TRUE;
    m_panes[static_cast<size_t>(nIndex)].strText = t;
    if (bUpdate)
        Invalidate();
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    // A bad index leaves the three outputs untouched, so the caller should give them values first.
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& p = m_panes[static_cast<size_t>(nIndex)];
    nID = p.nID;
    nStyle = p.nStyle;
    cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    p.nID = nID;
    p.nStyle = nStyle;
    p.cxText = cxWidth;
    Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex >= 0 && nIndex < GetCount()) {
        m_panes[static_cast<size_t>(nIndex)].nStyle = nStyle;
        Invalidate();
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    QFontMetrics fm(AfxQFontFromHfont(nullptr));
    return CSize(32767, fm.height() + 8);
}

// Positions are worked out in GetItemRect whenever they are needed, so a new layout takes no more
// than a repaint.
void CStatusBar::LayoutPanes() { Invalidate(); }
void CStatusBar::OnSize(UINT, int, int) { Invalidate(); }

void CStatusBar::OnPaint()
{
    QPainter* painter = QtPaintPainterFromHwnd(m_hWnd);
    if (painter == nullptr)
        return;
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    QWidget* w = rec->client;
    painter->fillRect(w->rect(), w->palette().window());
    painter->setFont(AfxQFontFromHfont(nullptr));
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = m_panes[static_cast<size_t>(i)];
        CRect r;
        GetItemRect(i, &r);
        QRect qr(r.left, r.top, r.Width(), r.Height());
        if (!(p.nStyle & SBPS_NOBORDERS)) {
            painter->setPen(w->palette().mid().color());
            // Qt draws the outline one pixel past the rectangle's right and bottom, so it is
            // shrunk to stay inside the pane.
            painter->drawRect(qr.adjusted(0, 0, -1, -1));
        }
        // A disabled pane keeps its frame and loses only its text, which is how an indicator goes
        // blank.
        if (!(p.nStyle & SBPS_DISABLED)) {
            painter->setPen(w->palette().windowText().color());
            // The 3 pixels on each side come out of the 8 that GetItemRect adds to the text width,
            // leaving 2 to spare.
            painter->drawText(qr.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, AfxToQString(p.strText));
        }
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The bar's window text is the text of its first separator pane; without such a pane nothing
    // is stored.
    int i = CommandToIndex(ID_SEPARATOR);
    if (i < 0)
        return FALSE;
    SetPaneText(i, reinterpret_cast<LPCTSTR>(lParam));
    return TRUE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int i = CommandToIndex(ID_SEPARATOR);
    CString t = i >= 0 ? m_panes[static_cast<size_t>(i)].strText : CString();
    if (wParam == 0 || lParam == 0)
        return 0;
    // wParam counts the terminator: a buffer of 10 takes 9 characters of a longer text plus the
    // zero, and 9 is returned.
    int n = std::min<int>(t.GetLength(), static_cast<int>(wParam) - 1);
    memcpy(reinterpret_cast<LPTSTR>(lParam), static_cast<LPCTSTR>(t), static_cast<size_t>(n));
    reinterpret_cast<LPTSTR>(lParam)[n] = '\0';
    return n;
}

namespace {
// Updates one status pane: enable (shows or hides its text) and text.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* m_pBar = nullptr;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        // The style is read, changed in one bit and written back, so stretching and border bits
        // survive.
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex),
                             bOn ? (style & ~static_cast<UINT>(SBPS_DISABLED)) : (style | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override
    {
        UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex),
                             nCheck ? (style | SBPS_POPOUT) : (style & ~static_cast<UINT>(SBPS_POPOUT)));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn); }
    // Changes the text but not the width, which stays as SetIndicators or SetPaneInfo set it.
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};
} // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // The message pane isn't a command, so its text is left alone by command handlers.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler && state.m_nID < 0xF000);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
