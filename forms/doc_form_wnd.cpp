#include "forms/doc_form_wnd.h"

#include "boxes/box_pos_spec.h"
#include "document/document_program.h"
#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "document/reg_doc_settings.h"
#include "forms/doc_form_map_mgr.h"
#include "foundation/printer_names.h"
#include "foundation/term_expansion.h"
#include "platform/core/mul_div.h"
#include "platform/gui/cursor_wait.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "render/cached_image_ref.h"
#include "render/image.h"
#include "render/printer_data.h"
#include "render/printer_data_cache.h"
#include "storage/reg.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The fixed factors of settings 0..15.
constexpr double kZoomFactors[FORM_ZOOM_PAGE_WIDTH] = {10, 5,   4,    3,    2.5, 2,    1.5,  1.25,
                                                       1,  0.9, 0.75, 0.65, 0.5, 0.35, 0.25, 0.1};

int ScaleValue(int nValue, double dScale) { return static_cast<int>(nValue * dScale + 0.5); }

// The side of the selection's handles, in screen pixels.
constexpr int kHandleSize = 7;

// The handles' top-left corners inside a box's rectangle, in the order of the parts
// BOX_PART_TOP_LEFT to BOX_PART_BOTTOM_RIGHT.
void HandleCorners(const CRect& rectBox, CPoint corners[8])
{
    const int nMidX = (rectBox.left + rectBox.right - kHandleSize) / 2;
    const int nMidY = (rectBox.top + rectBox.bottom - kHandleSize) / 2;
    const int nRight = rectBox.right - kHandleSize, nBottom = rectBox.bottom - kHandleSize;
    corners[0] = {rectBox.left, rectBox.top};
    corners[1] = {nMidX, rectBox.top};
    corners[2] = {nRight, rectBox.top};
    corners[3] = {rectBox.left, nMidY};
    corners[4] = {nRight, nMidY};
    corners[5] = {rectBox.left, nBottom};
    corners[6] = {nMidX, nBottom};
    corners[7] = {nRight, nBottom};
}

// The cursors over the parts of the selected box.
UINT PartCursor(int nPart)
{
    switch (nPart) {
        case BOX_PART_TOP_LEFT:
        case BOX_PART_BOTTOM_RIGHT: return 32642; // the north-west to south-east arrows
        case BOX_PART_TOP_RIGHT:
        case BOX_PART_BOTTOM_LEFT: return 32643; // north-east to south-west
        case BOX_PART_LEFT:
        case BOX_PART_RIGHT: return 32644; // west to east
        case BOX_PART_TOP:
        case BOX_PART_BOTTOM: return 32645; // north to south
        default: return 32646;              // the four arrows of a move
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDocFormWnd, CFormWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDocFormWndOptionCombo, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CDocFormWndOptionCombo::OnSelChange)
END_MESSAGE_MAP()

void CDocFormWndOptionCombo::SetChoices(const CBoxPropertyChoices& choices)
{
    m_choices = choices;
    const BOOL bSavedChanging = m_bChanging;
    m_bChanging = TRUE;
    ResetContent();
    const int nCount = std::min(m_choices.m_choiceTexts.GetSize(), m_choices.m_choiceValues.GetSize());
    for (int i = 0; i < nCount; ++i) {
        const int nItem = AddString(m_choices.m_choiceTexts[i]);
        SetItemData(nItem, DWORD_PTR(m_choices.m_choiceValues[i]));
    }
    if (nCount > 0)
        SetCurSel(m_choices.m_nCurrent >= 0 && m_choices.m_nCurrent < nCount ? m_choices.m_nCurrent : 0);
    m_bChanging = bSavedChanging;
}

DWORD CDocFormWndOptionCombo::GetSelectedValue() const
{
    const int nItem = GetSafeHwnd() != nullptr ? GetCurSel() : CB_ERR;
    return nItem >= 0 ? DWORD(GetItemData(nItem)) : 0;
}

BOOL CDocFormWndOptionCombo::SelectValue(DWORD nValue)
{
    for (int i = 0; i < GetCount(); ++i)
        if (DWORD(GetItemData(i)) == nValue) {
            const BOOL bSavedChanging = m_bChanging;
            m_bChanging = TRUE;
            SetCurSel(i);
            m_bChanging = bSavedChanging;
            return TRUE;
        }
    return FALSE;
}

BOOL CDocFormWndOptionCombo::OnSelChange()
{
    if (!m_bChanging && m_pOwner != nullptr)
        m_pOwner->OnOptionChanged();
    return FALSE; // the dialog may listen too
}

CDocFormWnd::CDocFormWnd(BOOL bDocumentForms)
    : CFormWnd(bDocumentForms), m_nDefaultZoom(FORM_ZOOM_PAGE_WIDTH), m_nZoom(FORM_ZOOM_PAGE_WIDTH),
      m_nMode(FORM_MODE_RECORD), m_dwPrinterFlags(0), m_nPrinterDpiX(0), m_nPrinterDpiY(0), m_nPrinterColourBits(0),
      m_bZoomValid(FALSE), m_pInfoControl(nullptr), m_bInfoWithConfigName(FALSE), m_bInfoPrinterPrefix(FALSE),
      m_pOptionLabel(nullptr), m_pOptionControl(nullptr), m_bOptionUpdateGuard(FALSE)
{}

CDocFormWnd::~CDocFormWnd() = default;

void CDocFormWnd::DiscardLayout()
{
    m_form.ClearLayoutResults();
    m_strInfoText.Empty();
    ShowInfoText();
    m_nSeenChangeCount = -1;
}

void CDocFormWnd::AttachInfoText(CWnd* pControl, BOOL bWithConfigName, BOOL bPrinterPrefix)
{
    m_pInfoControl = pControl;
    m_bInfoWithConfigName = bWithConfigName;
    m_bInfoPrinterPrefix = bPrinterPrefix;
    ShowInfoText();
}

void CDocFormWnd::AttachOptionControls(CWnd* pLabel, CDocFormWndOptionCombo* pControl)
{
    if (m_pOptionControl != nullptr)
        m_pOptionControl->m_pOwner = nullptr;
    m_pOptionLabel = pLabel;
    m_pOptionControl = pControl;
    if (m_pOptionControl != nullptr)
        m_pOptionControl->m_pOwner = this;
}

void CDocFormWnd::SetUpOption(CRegDoc* pDoc)
{
    const BOOL bSavedGuard = m_bOptionUpdateGuard;
    m_bOptionUpdateGuard = TRUE;
    CBoxPropertyChoices choices;
    m_form.AnyBoxHasProperty(choices);
    if (m_pOptionControl != nullptr && m_pOptionControl->GetSafeHwnd() != nullptr) {
        m_pOptionControl->SetChoices(choices);
        const BOOL bShow = m_pOptionControl->HasChoices();
        m_pOptionControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        if (m_pOptionLabel != nullptr && m_pOptionLabel->GetSafeHwnd() != nullptr)
            m_pOptionLabel->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        if (bShow)
            m_pOptionControl->SelectValue(
                CDocForm::GetRememberedOption(pDoc->GetDocSettings(), m_pRegister->GetRegisterPosition(), choices));
    }
    m_bOptionUpdateGuard = bSavedGuard;
}

void CDocFormWnd::OnOptionChanged()
{
    if (m_pOptionControl == nullptr || m_pOptionControl->m_bChanging || m_bOptionUpdateGuard)
        return;
    if (m_pOptionControl->HasChoices() && m_pRegister != nullptr)
        if (auto* pDoc = dynamic_cast<CRegDoc*>(m_pRegister->GetDocument()))
            pDoc->GetDocSettings().SetDocViewOption(m_pRegister->GetRegisterPosition(),
                                                    m_pOptionControl->m_choices.m_strName,
                                                    m_pOptionControl->GetSelectedValue());
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CDocFormWnd::ShowInfoText()
{
    if (m_pInfoControl == nullptr || m_pInfoControl->GetSafeHwnd() == nullptr)
        return;
    m_pInfoControl->SetWindowText(m_strInfoText);
}

int CDocFormWnd::SetMode(int nMode, BOOL bRefresh)
{
    if (nMode != m_nMode) {
        m_nMode = nMode;
        if (bRefresh)
            Refresh();
    }
    return m_nMode;
}

void CDocFormWnd::SetZoom(int nSetting)
{
    m_nZoom = nSetting >= 0 && nSetting < FORM_ZOOM_COUNT ? nSetting : FORM_ZOOM_PAGE_WIDTH;
    if (GetSafeHwnd() != nullptr && m_form.m_bLaidOut) {
        RecalcZoom();
        Invalidate(TRUE);
    }
}

BOOL CDocFormWnd::ShowsRecord() const
{
    return m_pRegister != nullptr && m_nRecord < NO_RECORD && m_pRegister->IsAllocated(m_nRecord);
}

int CDocFormWnd::GetPageCount() const { return std::max(1, m_form.m_bLaidOut ? m_form.m_nPageCount : 1); }

// ---- realize

void CDocFormWnd::Realize()
{
    if (m_pRegister == nullptr)
        return;
    m_nSeenChangeCount = GetDocumentChangeCount();
    m_strInfoText.Empty();
    ShowInfoText();
    const BOOL bValidRecord = ShowsRecord();
    if (m_nMode != FORM_MODE_SAMPLE && !bValidRecord)
        return;
    auto* pDoc = dynamic_cast<CRegDoc*>(m_pRegister->GetDocument());
    m_bRealizePending = pDoc != nullptr && pDoc->GetBatchCount() > 0;
    if (pDoc == nullptr || m_bRealizePending)
        return;

    CString strText;
    if (m_bNameInUse) {
        if (m_strFormName.IsEmpty())
            return;
        strText = GetRegisterFormText(m_pRegister, m_bDocumentForms, m_strFormName);
    } else {
        strText = m_strFormText;
    }
    if (strText.IsEmpty() || !m_form.LoadFromString(strText))
        return;
    CWaitCursor wait;
    // A sample given a record shows that record's words, laid out as it prints.
    if (bValidRecord)
        m_form.PrepareForRecord(m_pRegister, m_nRecord);
    if (m_nMode != FORM_MODE_SAMPLE)
        SetUpOption(pDoc);

    const CRegDocConfigObjectMapMgr* pConfigs = pDoc->GetPrinterConfigs();
    if (pConfigs == nullptr || !m_printerConfig.LoadFromMap(pConfigs->GetTexts(), m_form.m_data.m_strPrinterConfigName))
        return;
    CString strError;
    CPrinterData* pData = GetPrinterData(m_printerConfig, m_form.m_data.m_dwPrinterDataKey, strError);
    if (pData == nullptr || !strError.IsEmpty() || pData->GetDC() == nullptr || pData->m_aCellContent.empty()) {
        m_strInfoText = "* " + strError;
        ShowInfoText();
        if (pData != nullptr)
            ReleasePrinterData(pData);
        return;
    }
    const CRect& rectCell = pData->m_aCellContent.front();
    m_sizeContent = CSize(rectCell.Width(), rectCell.Height());
    m_nPrinterDpiX = pData->m_nResolutionX;
    m_nPrinterDpiY = pData->m_nResolutionY;
    m_nPrinterColourBits = pData->m_nColourBits;
    if ((m_form.m_data.m_dwPrinterDataKey & PRINTER_DATA_NO_MARGINS) != 0)
        m_rectMargins.SetRectEmpty();
    else
        m_rectMargins = CRect(MeasurementToUnits(m_printerConfig.m_decLeftMargin, m_nPrinterDpiX),
                              MeasurementToUnits(m_printerConfig.m_decTopMargin, m_nPrinterDpiY),
                              MeasurementToUnits(m_printerConfig.m_decRightMargin, m_nPrinterDpiX),
                              MeasurementToUnits(m_printerConfig.m_decBottomMargin, m_nPrinterDpiY));
    m_sizePaper = CSize(m_sizeContent.cx + m_rectMargins.left + m_rectMargins.right,
                        m_sizeContent.cy + m_rectMargins.top + m_rectMargins.bottom);
    m_dwPrinterFlags = pData->m_bMonochrome ? 1 : 0;
    if (m_form.Layout(m_pRegister, pData->GetDC(), m_sizeContent.cx, m_sizeContent.cy,
                      m_nMode == FORM_MODE_SAMPLE && !bValidRecord)) {
        m_strInfoText = DescribePrinter(pData->m_strDeviceName, pData->m_strPort) + ", " + pData->m_strPaperSize;
        if ((m_dwPrinterFlags & 1) != 0)
            m_strInfoText += ExpandTermsText(", ~colour~ output disabled");
        if (m_bInfoWithConfigName)
            m_strInfoText = m_form.m_data.m_strPrinterConfigName + ": " + m_strInfoText;
        if (m_bInfoPrinterPrefix)
            m_strInfoText = "Printer: " + m_strInfoText;
        ShowInfoText();
    }
    ReleasePrinterData(pData);
    // A form that explains itself (the built-in samples) does so when it is first shown
    // for a record, after the layout that queued it.
    if (m_bNameChanged && m_nMode == FORM_MODE_RECORD) {
        const CString strMessage = ExpandTermsText(m_form.m_data.m_strFirstShowMessage);
        if (!strMessage.IsEmpty())
            GetDocumentProgram().QueueDeferredMessage(m_form.m_data.m_strFirstShowTitle, strMessage);
    }
    m_bNameChanged = FALSE;
}

// ---- zoom

void CDocFormWnd::ScaleGeometry(double dScaleX, double dScaleY)
{
    m_sizeScreenContent = CSize(ScaleValue(m_sizeContent.cx, dScaleX), ScaleValue(m_sizeContent.cy, dScaleY));
    m_rectScreenMargins = CRect(ScaleValue(m_rectMargins.left, dScaleX), ScaleValue(m_rectMargins.top, dScaleY),
                                ScaleValue(m_rectMargins.right, dScaleX), ScaleValue(m_rectMargins.bottom, dScaleY));
    m_sizeScreenPaper = CSize(m_rectScreenMargins.left + m_sizeScreenContent.cx + m_rectScreenMargins.right,
                              m_rectScreenMargins.top + m_sizeScreenContent.cy + m_rectScreenMargins.bottom);
    m_sizeSlot = CSize(m_sizeScreenPaper.cx + 2 * m_sizeGap.cx, m_sizeScreenPaper.cy + 2 * m_sizeGap.cy);
}

void CDocFormWnd::RecalcZoom()
{
    if (!m_form.m_bLaidOut || GetSafeHwnd() == nullptr || m_nPrinterDpiX <= 0 || m_nPrinterDpiY <= 0)
        return;
    const BOOL bSavedSuppress = m_bSuppressRelayout;
    m_bSuppressRelayout = TRUE;
    m_bZoomValid = FALSE;
    int nScreenDpiX = 96, nScreenDpiY = 96;
    {
        CClientDC dc(this);
        nScreenDpiX = dc.GetDeviceCaps(LOGPIXELSX);
        nScreenDpiY = dc.GetDeviceCaps(LOGPIXELSY);
    }
    m_sizeGap = m_nMode == FORM_MODE_SAMPLE ? CSize(0, 0) : CSize(nScreenDpiX / 4, nScreenDpiY / 4);
    const int nSetting = m_nZoom >= 0 && m_nZoom < FORM_ZOOM_COUNT ? m_nZoom : m_nDefaultZoom;

    // the client area as if no bar were shown
    CRect rectClient;
    GetClientRect(&rectClient);
    const int nBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int nBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int nClientWidth = rectClient.Width() + ((GetStyle() & WS_VSCROLL) != 0 ? nBarWidth : 0);
    const int nClientHeight = rectClient.Height() + ((GetStyle() & WS_HSCROLL) != 0 ? nBarHeight : 0);
    if (nClientWidth <= nBarWidth + 2 * m_sizeGap.cx || nClientHeight <= nBarHeight + 2 * m_sizeGap.cy) {
        SetScrollSizes(1, 1, CSize(0, 0), CSize(0, 0));
        m_bSuppressRelayout = bSavedSuppress;
        return;
    }
    m_bZoomValid = TRUE;
    const int nPages = GetPageCount();
    if (nSetting < FORM_ZOOM_PAGE_WIDTH) {
        const double dFactor = kZoomFactors[nSetting];
        ScaleGeometry(double(nScreenDpiX) / m_nPrinterDpiX * dFactor, double(nScreenDpiY) / m_nPrinterDpiY * dFactor);
    } else {
        const BOOL bHasWidth = nSetting != FORM_ZOOM_PAGE_HEIGHT;
        const BOOL bHasHeight = nSetting != FORM_ZOOM_PAGE_WIDTH;
        const double dTargetWidth = m_sizePaper.cx;
        const double dTargetHeight = double(nSetting == FORM_ZOOM_ALL_PAGES ? nPages : 1) * m_sizePaper.cy;
        const int nGapsAcross = nSetting == FORM_ZOOM_PAGE_HEIGHT ? 0 : 2 * m_sizeGap.cx;
        const int nGapsDown = nSetting == FORM_ZOOM_PAGE_WIDTH  ? 0
                              : nSetting == FORM_ZOOM_ALL_PAGES ? nPages * 2 * m_sizeGap.cy
                                                                : 2 * m_sizeGap.cy;
        BOOL bHorzBar = FALSE, bVertBar = FALSE;
        for (int nRound = 0; nRound < 4; ++nRound) {
            const int nWidth = nClientWidth - nGapsAcross - (bVertBar ? nBarWidth : 0);
            const int nHeight = nClientHeight - nGapsDown - (bHorzBar ? nBarHeight : 0);
            if (nWidth < 1 || nHeight < 1) {
                m_bZoomValid = FALSE;
                m_bSuppressRelayout = bSavedSuppress;
                return;
            }
            double dScale = bHasHeight ? nHeight / dTargetHeight : 0;
            if (bHasWidth) {
                const double dAcross = nWidth / dTargetWidth;
                if (!bHasHeight || dScale > dAcross)
                    dScale = dAcross;
            }
            ScaleGeometry(dScale, dScale);
            // Each part is rounded on its own, so the paper may come out a pixel or two
            // larger than the space it was fitted to: a scroll bar for nothing.
            for (int nShrink = 0; nShrink < 3; ++nShrink) {
                const int nOverX = bHasWidth ? m_sizeScreenPaper.cx - nWidth : 0;
                const int nOverY =
                    bHasHeight ? int(dTargetHeight / m_sizePaper.cy + 0.5) * m_sizeScreenPaper.cy - nHeight : 0;
                if (nOverX <= 0 && nOverY <= 0)
                    break;
                dScale -= std::max(nOverX / dTargetWidth, nOverY / dTargetHeight);
                ScaleGeometry(dScale, dScale);
            }
            const BOOL bNeedHorz = bHorzBar || nClientWidth < m_sizeSlot.cx;
            const BOOL bNeedVert = bVertBar || nClientHeight < nPages * m_sizeSlot.cy;
            if (bNeedHorz == bHorzBar && bNeedVert == bVertBar)
                break;
            bHorzBar = bNeedHorz;
            bVertBar = bNeedVert;
        }
    }
    SetScrollSizes(m_sizeSlot.cx, nPages * m_sizeSlot.cy, CSize(0, 0), CSize(0, 0));
    m_bSuppressRelayout = bSavedSuppress;
}

double CDocFormWnd::GetScreenPixelsPerInchX() const
{
    return m_sizePaper.cx > 0 && m_nPrinterDpiX > 0 ? m_sizeScreenPaper.cx / (double(m_sizePaper.cx) / m_nPrinterDpiX)
                                                    : 0;
}

double CDocFormWnd::GetScreenPixelsPerInchY() const
{
    return m_sizePaper.cy > 0 && m_nPrinterDpiY > 0 ? m_sizeScreenPaper.cy / (double(m_sizePaper.cy) / m_nPrinterDpiY)
                                                    : 0;
}

CRect CDocFormWnd::FormToScreen(const CRect& rectForm) const
{
    if (m_sizeContent.cx <= 0 || m_sizeContent.cy <= 0)
        return CRect();
    return CRect(MulDiv(rectForm.left, m_sizeScreenContent.cx, m_sizeContent.cx),
                 MulDiv(rectForm.top, m_sizeScreenContent.cy, m_sizeContent.cy),
                 MulDiv(rectForm.right, m_sizeScreenContent.cx, m_sizeContent.cx),
                 MulDiv(rectForm.bottom, m_sizeScreenContent.cy, m_sizeContent.cy));
}

CRect CDocFormWnd::GetPaperRect(int nPage) const
{
    CRect rect(0, nPage * m_sizeSlot.cy, m_sizeSlot.cx, (nPage + 1) * m_sizeSlot.cy);
    rect.DeflateRect(m_sizeGap.cx, m_sizeGap.cy);
    return rect;
}

CRect CDocFormWnd::GetContentRect(int nPage) const
{
    CRect rect = GetPaperRect(nPage);
    rect.left += m_rectScreenMargins.left;
    rect.top += m_rectScreenMargins.top;
    rect.right -= m_rectScreenMargins.right;
    rect.bottom -= m_rectScreenMargins.bottom;
    return rect;
}

// ---- painting

void CDocFormWnd::FillWithButtonFace(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    pDC->FillSolidRect(&rectClient, GetSysColor(COLOR_BTNFACE));
}

void CDocFormWnd::OnDraw(CDC* pDC)
{
    if (!m_form.m_bLaidOut) {
        Realize();
        if (m_form.m_bLaidOut) {
            RecalcZoom();
            // the scroll sizes may have changed the client area: paint it all again
            Invalidate(FALSE);
        }
    }
    if (!m_form.m_bLaidOut || !m_bZoomValid || m_sizeSlot.cy <= 0) {
        FillWithButtonFace(pDC);
        return;
    }
    if (m_pOptionControl != nullptr && m_pOptionControl->HasChoices())
        m_form.SetBoxProperty(m_pRegister, m_pOptionControl->m_choices.m_strName,
                              int(m_pOptionControl->GetSelectedValue()));
    CRect rectArea;
    pDC->GetClipBox(&rectArea);
    const CPoint ptScroll = GetWindowScrollPos();
    CRect rectDocArea(rectArea);
    rectDocArea.OffsetRect(ptScroll);
    pDC->SetBrushOrg(ptScroll.x % 8, ptScroll.y % 8);
    const int nFirst = std::max(0, rectDocArea.top / m_sizeSlot.cy);
    const int nLast = std::min(rectDocArea.bottom / m_sizeSlot.cy, GetPageCount() - 1);
    for (int nPage = nFirst; nPage <= nLast; ++nPage)
        PaintPage(pDC, nPage, rectArea, nPage == nLast);
    // below the last page
    const int nBelow = GetPageCount() * m_sizeSlot.cy - ptScroll.y;
    if (nBelow < rectArea.bottom)
        pDC->FillSolidRect(rectArea.left, nBelow, rectArea.Width(), rectArea.bottom - nBelow,
                           GetSysColor(COLOR_BTNFACE));
}

void CDocFormWnd::PaintPage(CDC* pDC, int nPage, const CRect& rectArea, BOOL bLastPage)
{
    const CPoint ptScroll = GetWindowScrollPos();
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    CRect rectSlot(0, nPage * m_sizeSlot.cy, m_sizeSlot.cx, (nPage + 1) * m_sizeSlot.cy);
    rectSlot.OffsetRect(-ptScroll.x, -ptScroll.y);
    CRect rectPaper = GetPaperRect(nPage);
    rectPaper.OffsetRect(-ptScroll.x, -ptScroll.y);
    CRect rectContent = GetContentRect(nPage);
    rectContent.OffsetRect(-ptScroll.x, -ptScroll.y);

    // the strips of the slot around the paper
    const int nRight = std::max(rectSlot.right, rectArea.right);
    const int nBottom = bLastPage ? std::max(rectSlot.bottom, rectArea.bottom) : rectSlot.bottom;
    pDC->FillSolidRect(rectSlot.left, rectSlot.top, rectPaper.left - rectSlot.left, rectSlot.Height(), crFace);
    pDC->FillSolidRect(rectSlot.left, rectSlot.top, rectSlot.Width(), rectPaper.top - rectSlot.top, crFace);
    pDC->FillSolidRect(rectPaper.right, rectSlot.top, nRight - rectPaper.right, nBottom - rectSlot.top, crFace);
    pDC->FillSolidRect(rectSlot.left, rectPaper.bottom, nRight - rectSlot.left, nBottom - rectPaper.bottom, crFace);

    // outline, drop shadow and the paper
    CRect rectOutline(rectPaper);
    rectOutline.InflateRect(2, 2);
    const COLORREF crDark = GetSysColor(COLOR_3DDKSHADOW);
    pDC->FillSolidRect(&rectOutline, crDark);
    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(rectOutline.right, rectOutline.top + 2, 2, rectOutline.Height(), crShadow);
    pDC->FillSolidRect(rectOutline.left + 2, rectOutline.bottom, rectOutline.Width(), 2, crShadow);
    pDC->FillSolidRect(rectOutline.right, rectOutline.top, 2, 2, crFace);
    pDC->FillSolidRect(rectOutline.left, rectOutline.bottom, 2, 2, crFace);
    pDC->FillSolidRect(&rectPaper, RGB(255, 255, 255));
    if (g_bDocFormDesignMode)
        DrawRulers(pDC, rectSlot, rectPaper);

    CRect rectMeet;
    if (!rectMeet.IntersectRect(&rectPaper, &rectArea))
        return;
    // margin marks: from each corner of the content out to the nearer paper edges
    if (!m_rectScreenMargins.IsRectNull()) {
        const int nMidX = (rectPaper.left + rectPaper.right) / 2;
        const int nMidY = (rectPaper.top + rectPaper.bottom) / 2;
        const CPoint corners[4] = {{rectContent.left, rectContent.top},
                                   {rectContent.right - 1, rectContent.top},
                                   {rectContent.left, rectContent.bottom - 1},
                                   {rectContent.right - 1, rectContent.bottom - 1}};
        for (const CPoint& corner : corners) {
            const int nEdgeX = corner.x < nMidX ? rectPaper.left : rectPaper.right;
            const int nEdgeY = corner.y < nMidY ? rectPaper.top : rectPaper.bottom;
            pDC->FillSolidRect(std::min(corner.x, nEdgeX), corner.y, std::abs(corner.x - nEdgeX), 1, crFace);
            pDC->FillSolidRect(corner.x, std::min(corner.y, nEdgeY), 1, std::abs(corner.y - nEdgeY), crFace);
        }
    }

    DrawWatermark(pDC, rectPaper, rectContent, rectArea);

    // the boxes of this page's band
    const CRect rectBand(0, nPage * m_sizeScreenContent.cy, m_sizeScreenContent.cx,
                         (nPage + 1) * m_sizeScreenContent.cy);
    const UINT nDrawFlags = m_nMode == FORM_MODE_SAMPLE && !ShowsRecord() ? (BOX_DRAW_DESIGN | BOX_DRAW_SCREEN)
                                                                          : (BOX_DRAW_CONTENT | BOX_DRAW_SCREEN);
    for (int i = 0; i < m_form.GetBoxCount(); ++i) {
        CBox* pBox = m_form.GetBox(i);
        CRect rectBox = FormToScreen(pBox->m_rect);
        CRect rectOnBand;
        if (!rectOnBand.IntersectRect(&rectBox, &rectBand))
            continue;
        rectBox.OffsetRect(rectContent.left, rectContent.top - rectBand.top);
        CRect rectClip;
        if (!rectClip.IntersectRect(&rectBox, &rectArea) || !rectClip.IntersectRect(&rectClip, &rectPaper))
            continue;
        pBox->DrawBackgroundAndFrame(m_pRegister, pDC, 0, 0, rectBox, rectClip, nDrawFlags, m_nRecord, pBox->m_rect);
        if (!m_strSelectedBox.IsEmpty() && pBox->m_data.m_strName == m_strSelectedBox) {
            // the selection: a hatched border with handles, inside the box's edge
            const int nHandle = kHandleSize;
            CBrush hatch;
            hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(255, 255, 0));
            const COLORREF crOldBack = pDC->SetBkColor(RGB(0, 0, 255));
            const int nOldMode = pDC->SetBkMode(OPAQUE);
            CRect rectInner(rectBox);
            rectInner.DeflateRect(nHandle, nHandle);
            const CRect edges[4] = {{rectBox.left, rectBox.top, rectBox.right, rectInner.top},
                                    {rectBox.left, rectInner.bottom, rectBox.right, rectBox.bottom},
                                    {rectBox.left, rectInner.top, rectInner.left, rectInner.bottom},
                                    {rectInner.right, rectInner.top, rectBox.right, rectInner.bottom}};
            for (const CRect& rectEdge : edges) {
                CRect rectPart;
                if (rectPart.IntersectRect(&rectEdge, &rectClip))
                    pDC->FillRect(&rectPart, &hatch);
            }
            CPoint handles[8];
            HandleCorners(rectBox, handles);
            for (const CPoint& handle : handles) {
                CRect rectHandle(handle.x, handle.y, handle.x + nHandle, handle.y + nHandle);
                CRect rectPart;
                if (rectPart.IntersectRect(&rectHandle, &rectClip))
                    pDC->FillSolidRect(&rectPart, RGB(255, 255, 0));
            }
            pDC->SetBkMode(nOldMode);
            pDC->SetBkColor(crOldBack);
        }
    }
    m_form.DrawPageBorder(pDC, rectContent, rectMeet);
    if (m_bDragging && m_nDragKind >= BOX_PART_BODY) {
        // where the dragged box goes: a dotted outline
        CRect rectTrack(m_rectTrack);
        rectTrack.OffsetRect(-ptScroll.x, -ptScroll.y);
        CPen pen(PS_DOT, 1, RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
        const COLORREF crOldBack = pDC->SetBkColor(RGB(255, 255, 255));
        const int nOldMode = pDC->SetBkMode(OPAQUE);
        pDC->Rectangle(&rectTrack);
        pDC->SetBkMode(nOldMode);
        pDC->SetBkColor(crOldBack);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
    }
}

void CDocFormWnd::DrawWatermark(CDC* pDC, const CRect& rectPaper, const CRect& rectContent, const CRect& rectArea)
{
    const CDocFormData& data = m_form.m_data;
    if (m_form.m_strResolvedWatermarkFile.IsEmpty() || m_sizeContent.cx <= 0 || m_sizeContent.cy <= 0)
        return;
    // the screen shows the picture as the printer would when the form asks for it
    const BOOL bAsPrinter = data.m_nDisplayAsPrinter != 0;
    const int nColourMode = bAsPrinter ? data.m_nPrinterColourMode : data.m_nDisplayColourMode;
    const BOOL bPalette = (bAsPrinter ? data.m_nPrinterPalette : data.m_nDisplayPalette) != 0;
    const int nResolution = std::max(1, data.m_nWatermarkResolution);
    CCachedImageRef picture;
    if (!picture.Acquire(m_form.m_strResolvedWatermarkFile, nResolution, nResolution,
                         data.m_decWatermarkMagnification.ToDouble() / 100, nColourMode, bPalette, 0,
                         data.m_crWatermarkColour, data.m_decWatermarkFade.ToDouble() / 100,
                         data.m_nWatermarkTransparent != 0))
        return;
    CImage* pImage = picture.GetImage();
    if (pImage == nullptr)
        return;
    CRect rectTarget(rectPaper);
    if (data.m_nWatermarkBleed == 0) {
        // inside the page border
        rectTarget = rectContent;
        rectTarget.left += MulDiv(m_form.m_nLeftMargin, m_sizeScreenContent.cx, m_sizeContent.cx);
        rectTarget.top += MulDiv(m_form.m_nTopMargin, m_sizeScreenContent.cy, m_sizeContent.cy);
        rectTarget.right -= MulDiv(m_form.m_nRightMargin, m_sizeScreenContent.cx, m_sizeContent.cx);
        rectTarget.bottom -= MulDiv(m_form.m_nBottomMargin, m_sizeScreenContent.cy, m_sizeContent.cy);
    }
    CRect rectClip;
    if (!rectClip.IntersectRect(&rectTarget, &rectArea))
        return;
    const double dPixelsPerInchX = GetScreenPixelsPerInchX();
    const double dPixelsPerInchY = GetScreenPixelsPerInchY();
    const CSize size = pImage->GetScaledSize(dPixelsPerInchX, dPixelsPerInchY);
    const CPoint shift(static_cast<int>(data.m_decWatermarkShiftX.ToDouble() * dPixelsPerInchX),
                       static_cast<int>(data.m_decWatermarkShiftY.ToDouble() * dPixelsPerInchY));
    pImage->DrawAligned(pDC, rectTarget, rectClip, CPoint(0, 0), size, data.m_nWatermarkAlignment,
                        data.m_nWatermarkTiling, data.m_nWatermarkStretch != 0, shift);
}

// ---- hit testing and selection

CBox* CDocFormWnd::HitTest(int x, int y, UINT nKeyState, CString& strLink, CString& strSecond, int& nHitCode)
{
    (void)nKeyState;
    strLink.Empty();
    strSecond.Empty();
    nHitCode = 0;
    if (!m_form.m_bLaidOut || !m_bZoomValid || m_sizeSlot.cy <= 0 || y < 0)
        return nullptr;
    const int nPage = y / m_sizeSlot.cy;
    const CRect rectContent = GetContentRect(nPage);
    const CRect rectBand(0, nPage * m_sizeScreenContent.cy, m_sizeScreenContent.cx,
                         (nPage + 1) * m_sizeScreenContent.cy);
    for (int i = 0; i < m_form.GetBoxCount(); ++i) {
        CBox* pBox = m_form.GetBox(i);
        CRect rectBox = FormToScreen(pBox->m_rect);
        CRect rectOnBand;
        if (!rectOnBand.IntersectRect(&rectBox, &rectBand))
            continue;
        rectBox.OffsetRect(rectContent.left, rectContent.top - rectBand.top);
        if (!rectBox.PtInRect(CPoint(x, y)))
            continue;
        pBox->GetInfoAtPoint(x - rectBox.left, y - rectBox.top, m_nRecord, strLink, strSecond, nHitCode);
        return pBox;
    }
    return nullptr;
}

void CDocFormWnd::InvalidateBox(const CBox* pBox)
{
    if (pBox == nullptr || !m_form.m_bLaidOut || !m_bZoomValid || GetSafeHwnd() == nullptr ||
        m_sizeScreenContent.cy <= 0)
        return;
    const CPoint ptScroll = GetWindowScrollPos();
    const CRect rectScaled = FormToScreen(pBox->m_rect);
    const int nFirst = rectScaled.top / m_sizeScreenContent.cy;
    const int nLast = std::min(GetPageCount() - 1, (rectScaled.bottom - 1) / m_sizeScreenContent.cy);
    for (int nPage = std::max(0, nFirst); nPage <= nLast; ++nPage) {
        CRect rectBox(rectScaled);
        const CRect rectContent = GetContentRect(nPage);
        rectBox.OffsetRect(rectContent.left - ptScroll.x,
                           rectContent.top - nPage * m_sizeScreenContent.cy - ptScroll.y);
        InvalidateRect(&rectBox, FALSE);
    }
}

CRect CDocFormWnd::GetBoxDocRect(const CBox* pBox) const
{
    if (pBox == nullptr || !m_form.m_bLaidOut || !m_bZoomValid || m_sizeScreenContent.cy <= 0)
        return CRect();
    CRect rectBox = FormToScreen(pBox->m_rect);
    const int nPage = std::clamp(rectBox.top / m_sizeScreenContent.cy, 0, GetPageCount() - 1);
    const CRect rectContent = GetContentRect(nPage);
    rectBox.OffsetRect(rectContent.left, rectContent.top - nPage * m_sizeScreenContent.cy);
    return rectBox;
}

int CDocFormWnd::HitTestSelectedBox(CPoint ptDoc) const
{
    if (m_nMode != FORM_MODE_DESIGN || m_strSelectedBox.IsEmpty())
        return BOX_PART_NONE;
    const CRect rectBox = GetBoxDocRect(m_form.GetBoxByName(m_strSelectedBox));
    if (rectBox.IsRectEmpty() || !rectBox.PtInRect(ptDoc))
        return BOX_PART_NONE;
    // the handles, where the box is large enough to hold them apart
    if (rectBox.Width() >= 3 * kHandleSize && rectBox.Height() >= 3 * kHandleSize) {
        CPoint handles[8];
        HandleCorners(rectBox, handles);
        for (int i = 0; i < 8; ++i)
            if (CRect(handles[i], CSize(kHandleSize, kHandleSize)).PtInRect(ptDoc))
                return BOX_PART_TOP_LEFT + i;
    }
    return BOX_PART_BODY;
}

CRect CDocFormWnd::MovePart(const CRect& rect, int nPart, int dx, int dy, int nLeast)
{
    CRect moved(rect);
    const bool bLeft = nPart == BOX_PART_TOP_LEFT || nPart == BOX_PART_LEFT || nPart == BOX_PART_BOTTOM_LEFT;
    const bool bRight = nPart == BOX_PART_TOP_RIGHT || nPart == BOX_PART_RIGHT || nPart == BOX_PART_BOTTOM_RIGHT;
    const bool bTop = nPart == BOX_PART_TOP_LEFT || nPart == BOX_PART_TOP || nPart == BOX_PART_TOP_RIGHT;
    const bool bBottom = nPart == BOX_PART_BOTTOM_LEFT || nPart == BOX_PART_BOTTOM || nPart == BOX_PART_BOTTOM_RIGHT;
    if (nPart == BOX_PART_BODY) {
        moved.OffsetRect(dx, dy);
        return moved;
    }
    // a side stops short of the opposite one
    if (bLeft)
        moved.left = std::min(rect.left + dx, rect.right - nLeast);
    if (bRight)
        moved.right = std::max(rect.right + dx, rect.left + nLeast);
    if (bTop)
        moved.top = std::min(rect.top + dy, rect.bottom - nLeast);
    if (bBottom)
        moved.bottom = std::max(rect.bottom + dy, rect.top + nLeast);
    return moved;
}

BOOL CDocFormWnd::PlaceSelectedBox(int nPart, int dx, int dy)
{
    CBox* pBox = m_form.GetBoxByName(m_strSelectedBox);
    if (m_nMode != FORM_MODE_DESIGN || pBox == nullptr || !m_form.m_bLaidOut || nPart < BOX_PART_BODY ||
        (dx == 0 && dy == 0))
        return FALSE;
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return FALSE;
    CDocFormWndEvent event;
    event.m_nCode = DOCFORM_EVENT_BOX_PLACED;
    event.m_pBox = pBox;
    event.m_strBoxName = m_strSelectedBox;
    event.m_pWnd = this;
    const CPoint ptScroll = GetWindowScrollPos();
    event.m_nScrollX = ptScroll.x;
    event.m_nScrollY = ptScroll.y;
    event.m_rectPlaced = MovePart(pBox->m_rect, nPart, dx, dy, 1);
    if (event.m_rectPlaced == pBox->m_rect)
        return FALSE;
    return pParent->SendMessage(WM_DOCFORMWND_EVENT, 0, reinterpret_cast<LPARAM>(&event)) != 0;
}

BOOL CDocFormWnd::BeginBoxDrag(UINT nFlags, CPoint point)
{
    const CPoint ptScroll = GetWindowScrollPos();
    const int nPart = HitTestSelectedBox(point + ptScroll);
    if (nPart == BOX_PART_NONE || m_bDragging)
        return FALSE;
    SetFocus();
    SetCapture();
    m_nDragKind = nPart;
    m_ptDragStart = point;
    m_ptDragLast = point;
    m_bDragging = TRUE;
    m_rectTrackStart = GetBoxDocRect(m_form.GetBoxByName(m_strSelectedBox));
    m_rectTrack = m_rectTrackStart;
    ::SetCursor(LoadScrollCursor(PartCursor(nPart)));
    (void)nFlags;
    return TRUE;
}

void CDocFormWnd::InvalidateTrack()
{
    CRect rect(m_rectTrack);
    rect.OffsetRect(-GetWindowScrollPos());
    rect.InflateRect(2, 2);
    InvalidateRect(&rect, FALSE);
}

void CDocFormWnd::OnDrag(UINT nFlags, int x, int y, int xLast, int yLast)
{
    if (m_nDragKind < BOX_PART_BODY) {
        CFormWnd::OnDrag(nFlags, x, y, xLast, yLast);
        return;
    }
    InvalidateTrack();
    m_rectTrack = MovePart(m_rectTrackStart, m_nDragKind, x - m_ptDragStart.x, y - m_ptDragStart.y, 4);
    InvalidateTrack();
    UpdateWindow();
}

void CDocFormWnd::OnEndDrag(UINT nFlags, int x, int y)
{
    if (m_nDragKind < BOX_PART_BODY) {
        CFormWnd::OnEndDrag(nFlags, x, y);
        return;
    }
    InvalidateTrack();
    const int nPart = m_nDragKind;
    m_nDragKind = -1;
    int dx = x - m_ptDragStart.x, dy = y - m_ptDragStart.y;
    // a click, or a hand that shook, moves nothing
    if (std::abs(dx) < ::GetSystemMetrics(SM_CXDRAG) && std::abs(dy) < ::GetSystemMetrics(SM_CYDRAG))
        return;
    if (m_sizeScreenContent.cx <= 0 || m_sizeScreenContent.cy <= 0)
        return;
    // from the screen's pixels to the form's layout units
    const CRect rectScreen = MovePart(m_rectTrackStart, nPart, dx, dy, 4);
    dx = MulDiv(nPart == BOX_PART_RIGHT || nPart == BOX_PART_TOP_RIGHT || nPart == BOX_PART_BOTTOM_RIGHT
                    ? rectScreen.right - m_rectTrackStart.right
                    : rectScreen.left - m_rectTrackStart.left,
                m_sizeContent.cx, m_sizeScreenContent.cx);
    dy = MulDiv(nPart == BOX_PART_BOTTOM || nPart == BOX_PART_BOTTOM_LEFT || nPart == BOX_PART_BOTTOM_RIGHT
                    ? rectScreen.bottom - m_rectTrackStart.bottom
                    : rectScreen.top - m_rectTrackStart.top,
                m_sizeContent.cy, m_sizeScreenContent.cy);
    PlaceSelectedBox(nPart, dx, dy);
}

void CDocFormWnd::OnCancelDrag()
{
    if (m_nDragKind >= BOX_PART_BODY)
        InvalidateTrack();
    m_nDragKind = -1;
    CFormWnd::OnCancelDrag();
}

BOOL CDocFormWnd::SelectBox(LPCTSTR pszName)
{
    const CString strName = pszName != nullptr ? pszName : "";
    if (strName == m_strSelectedBox)
        return FALSE;
    InvalidateBox(m_form.GetBoxByName(m_strSelectedBox));
    m_strSelectedBox = strName;
    InvalidateBox(m_form.GetBoxByName(m_strSelectedBox));
    return TRUE;
}

// ---- mouse and keys

LRESULT CDocFormWnd::SendEvent(int nCode, UINT nFlags, CPoint point, BOOL bHitTest)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return 0;
    CDocFormWndEvent event;
    event.m_nCode = nCode;
    event.m_nFlags = nFlags;
    event.m_x = point.x;
    event.m_y = point.y;
    event.m_pWnd = this;
    const CPoint ptScroll = GetWindowScrollPos();
    event.m_nScrollX = ptScroll.x;
    event.m_nScrollY = ptScroll.y;
    if (bHitTest) {
        int nHitCode = 0;
        event.m_pBox =
            HitTest(point.x + ptScroll.x, point.y + ptScroll.y, nFlags, event.m_strLink, event.m_strSecond, nHitCode);
        if (event.m_pBox != nullptr)
            event.m_strBoxName = event.m_pBox->m_data.m_strName;
    }
    return pParent->SendMessage(WM_DOCFORMWND_EVENT, 0, reinterpret_cast<LPARAM>(&event));
}

void CDocFormWnd::SelectHitBox(CPoint point, UINT nFlags)
{
    if (m_strSelectedBox.IsEmpty())
        return;
    CString strLink, strSecond;
    int nHitCode = 0;
    const CPoint ptScroll = GetWindowScrollPos();
    const CBox* pBox = HitTest(point.x + ptScroll.x, point.y + ptScroll.y, nFlags, strLink, strSecond, nHitCode);
    if (pBox != nullptr && SelectBox(pBox->m_data.m_strName))
        UpdateWindow();
}

void CDocFormWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    SelectHitBox(point, nFlags);
    const LRESULT nAnswer = SendEvent(DOCFORM_EVENT_LBUTTON_DOWN, nFlags, point);
    if (nAnswer == DOCFORM_ANSWER_TRACK_BOX && BeginBoxDrag(nFlags, point))
        return;
    if (nAnswer == 0)
        CFormWnd::OnLButtonDown(nFlags, point);
    else
        SetFocus();
}

void CDocFormWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    CFormWnd::OnLButtonUp(nFlags, point);
    SendEvent(DOCFORM_EVENT_LBUTTON_UP, nFlags, point);
}

void CDocFormWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CFormWnd::OnLButtonDblClk(nFlags, point);
    SendEvent(DOCFORM_EVENT_OPEN, nFlags, point);
}

void CDocFormWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    CFormWnd::OnRButtonDown(nFlags, point);
    SelectHitBox(point, nFlags);
    SendEvent(DOCFORM_EVENT_RBUTTON_DOWN, nFlags, point);
}

void CDocFormWnd::OnRButtonUp(UINT nFlags, CPoint point)
{
    CFormWnd::OnRButtonUp(nFlags, point);
    SendEvent(DOCFORM_EVENT_RBUTTON_UP, nFlags, point);
}

void CDocFormWnd::OnContextMenu(CWnd*, CPoint point)
{
    // the coordinates of the message: -1, -1 from the keyboard
    SendEvent(DOCFORM_EVENT_CONTEXT_MENU, 0, point, FALSE);
}

UINT CDocFormWnd::OnGetDlgCode()
{
    return m_strSelectedBox.IsEmpty() ? DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTALLKEYS;
}

void CDocFormWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // in design the arrow keys move the selected box a pixel of the screen at a time (ten
    // with Ctrl); with Shift they size it, moving its right or bottom side
    const bool bArrow = nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
    if (bArrow && m_nMode == FORM_MODE_DESIGN && m_form.GetBoxByName(m_strSelectedBox) != nullptr &&
        m_sizeScreenContent.cx > 0 && m_sizeScreenContent.cy > 0) {
        const int nPixels = ::GetKeyState(VK_CONTROL) < 0 ? 10 : 1;
        const int nStepX = std::max(1, MulDiv(nPixels, m_sizeContent.cx, m_sizeScreenContent.cx));
        const int nStepY = std::max(1, MulDiv(nPixels, m_sizeContent.cy, m_sizeScreenContent.cy));
        const int dx = nChar == VK_LEFT ? -nStepX : nChar == VK_RIGHT ? nStepX : 0;
        const int dy = nChar == VK_UP ? -nStepY : nChar == VK_DOWN ? nStepY : 0;
        const BOOL bSize = ::GetKeyState(VK_SHIFT) < 0;
        PlaceSelectedBox(bSize ? (dx != 0 ? BOX_PART_RIGHT : BOX_PART_BOTTOM) : BOX_PART_BODY, dx, dy);
        return;
    }
    int nIndex = -1;
    if (nChar == VK_TAB && !m_strSelectedBox.IsEmpty() && m_form.GetBoxByName(m_strSelectedBox, &nIndex) != nullptr) {
        const int nCount = m_form.GetBoxCount();
        const int nStep = ::GetKeyState(VK_SHIFT) < 0 ? nCount - 1 : 1;
        SelectBox(m_form.GetBox((nIndex + nStep) % nCount)->m_data.m_strName);
        return;
    }
    CFormWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CDocFormWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_DELETE) ||
        m_strSelectedBox.IsEmpty())
        return CFormWnd::PreTranslateMessage(pMsg);
    // the key acts on the selected box at the centre of its visible part, or not at all
    const CBox* pBox = m_form.GetBoxByName(m_strSelectedBox);
    if (!m_form.m_bLaidOut || !m_bZoomValid || pBox == nullptr || m_sizeScreenContent.cy <= 0)
        return TRUE;
    CRect rectClient;
    GetClientRect(&rectClient);
    const CPoint ptScroll = GetWindowScrollPos();
    const CRect rectScaled = FormToScreen(pBox->m_rect);
    const int nFirst = std::max(0, rectScaled.top / m_sizeScreenContent.cy);
    const int nLast = std::min(GetPageCount() - 1, (rectScaled.bottom - 1) / m_sizeScreenContent.cy);
    for (int nPage = nFirst; nPage <= nLast; ++nPage) {
        CRect rectBox(rectScaled);
        const CRect rectContent = GetContentRect(nPage);
        rectBox.OffsetRect(rectContent.left - ptScroll.x,
                           rectContent.top - nPage * m_sizeScreenContent.cy - ptScroll.y);
        CRect rectVisible;
        if (!rectVisible.IntersectRect(&rectBox, &rectClient))
            continue;
        CDocFormWndEvent event;
        event.m_nCode = pMsg->wParam == VK_RETURN ? DOCFORM_EVENT_OPEN : DOCFORM_EVENT_DELETE;
        event.m_pBox = const_cast<CBox*>(pBox);
        event.m_strBoxName = m_strSelectedBox;
        event.m_x = rectVisible.CenterPoint().x;
        event.m_y = rectVisible.CenterPoint().y;
        event.m_pWnd = this;
        event.m_nScrollX = ptScroll.x;
        event.m_nScrollY = ptScroll.y;
        event.m_pBox->GetTipTexts(m_nRecord, event.m_strLink, event.m_strSecond);
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_DOCFORMWND_EVENT, 0, reinterpret_cast<LPARAM>(&event));
        break;
    }
    return TRUE;
}

UINT CDocFormWnd::HitTestToCode(int x, int y, UINT nFlags)
{
    CString strLink, strSecond;
    int nHitCode = 0;
    const CPoint ptScroll = GetWindowScrollPos();
    const int nPart = HitTestSelectedBox(CPoint(x, y) + ptScroll);
    if (nPart != BOX_PART_NONE)
        return PartCursor(nPart);
    HitTest(x + ptScroll.x, y + ptScroll.y, nFlags, strLink, strSecond, nHitCode);
    if (nHitCode == BOX_HIT_LINK_CELL) {
        if (SendEvent(DOCFORM_EVENT_LINK_QUERY, nFlags, CPoint(x, y)) != 0)
            return IDC_FORM_LINK;
    } else if (nHitCode != 0) {
        return UINT(nHitCode);
    }
    return CFormWnd::HitTestToCode(x, y, nFlags);
}
