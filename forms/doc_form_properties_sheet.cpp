/*
 * Builds a property sheet from up to three pages that all edit one CDocForm held by the sheet. The
 * constructor picks the pages from the flags. Each page then hands its data exchange and its
 * notifications to a control group, passing it the sheet's form data obtained through GetForm().
 * The groups are set up after the base OnInitDialog has run, and on the watermark and border pages
 * the labels are matched last, once the controls have their enabled state.
 */
#include "forms/doc_form_properties_sheet.h"

#include "boxes/box_frame_page.h"
#include "document/reg_doc.h"
#include "platform/gui/paint_dc.h"
#include "storage/reg.h"

namespace {

// Gives null both for a null register and for a document that is not a CRegDoc.
CRegDoc* DocumentOf(CReg* pReg) { return pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr; }

} // namespace

// ---- the bases

CFormPropertiesPage::CFormPropertiesPage(CReg* pRegister, UINT nTemplateId, UINT nCaptionId)
    : CRegConfigObjectPage(pRegister, nTemplateId)
{
    // An id of 0, or a string that fails to load, leaves the title of the dialog template. The
    // text is kept in m_strCaption because m_psp.pszTitle holds only a pointer, which would dangle
    // if it pointed to the local string.
    if (nCaptionId != 0) {
        CString strCaption;
        if (strCaption.LoadString(nCaptionId)) {
            m_strCaption = strCaption;
            m_psp.dwFlags |= PSP_USETITLE;
            m_psp.pszTitle = m_strCaption;
        }
    }
}

CFormPropertiesSheet::CFormPropertiesSheet(CReg* pRegister, BOOL bIsForm, const char* pszCaption, CWnd* pParent)
    : CRegConfigObjectSheet(pRegister, pszCaption, pParent, 0), m_bIsForm(bIsForm)
{}

BOOL CFormPropertiesSheet::OnInitDialog()
{
    const BOOL bResult = CRegConfigObjectSheet::OnInitDialog();
    // Set after the base call so that the stored caption has the last word over a title put there
    // by the base class; an empty one leaves that title alone.
    if (!m_strStoredCaption.IsEmpty())
        SetWindowText(m_strStoredCaption);
    return bResult;
}

CDocFormPropertiesBasePage::CDocFormPropertiesBasePage(CReg* pRegister, UINT nTemplateId, UINT nCaptionId)
    : CFormPropertiesPage(pRegister, nTemplateId, nCaptionId)
{}

void CDocFormPropertiesBasePage::MatchLabelsToControls()
{
    // Walks the page's child windows in their z-order, which in a dialog is also the tab order.
    // The rule this relies on is that a control directly follows its label.
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        // A class name longer than 15 characters is cut to fit, which does no harm, since a cut
        // name still cannot equal "Static".
        char szKind[16] = {0};
        ::GetClassName(pChild->GetSafeHwnd(), szKind, sizeof(szKind));
        CString strText;
        pChild->GetWindowText(strText);
        CWnd* pNamed = pChild->GetWindow(GW_HWNDNEXT);
        // Skips windows that are not static text, statics without a mnemonic, and a last child
        // with nothing after it; these keep the state they have.
        if (CString(szKind).CompareNoCase("Static") != 0 || strText.Find('&') < 0 || pNamed == nullptr)
            continue;
        // Works in both directions, so a label also comes back when its control is enabled again.
        pChild->EnableWindow(pNamed->IsWindowEnabled());
    }
}

CDocForm& CDocFormPropertiesBasePage::GetForm() const
{
    // Needs m_pSheet to be a CDocFormPropertiesSheet already, so the pages call this while the
    // dialog runs and not in their constructors. The result is a reference, so what one page
    // stores is seen by the others.
    return dynamic_cast<CDocFormPropertiesSheet*>(m_pSheet)->m_form;
}

// ---- printer and paper

BEGIN_MESSAGE_MAP(CDocFormPropertiesPrinterPaperPage, CDocFormPropertiesBasePage)
    ON_CBN_SELCHANGE(IDC_FORM_PROPS_PRINTER_CONFIG, &CDocFormPropertiesPrinterPaperPage::OnConfigChange)
    ON_MESSAGE(WM_CONFIG_OBJECT_EDITED, &CDocFormPropertiesPrinterPaperPage::OnConfigEdited)
    ON_CMD(IDC_FORM_PROPS_PRINTER_CONFIGS, CDocFormPropertiesPrinterPaperPagePrinterConfigsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CDocFormPropertiesPrinterPaperPage::CDocFormPropertiesPrinterPaperPage(CReg* pRegister, BOOL bIsForm)
    : CDocFormPropertiesBasePage(pRegister, IDD_FORM_PROPS_PRINTER_PAPER), m_ctrls(DocumentOf(pRegister), bIsForm)
{}

BOOL CDocFormPropertiesPrinterPaperPage::OnInitDialog()
{
    m_ctrls.m_strSampleText = GetForm().SaveToString();
    // Refresh() does nothing while this is set, which keeps the base OnInitDialog from refreshing
    // a sample whose window is only made by Initialise() below.
    m_ctrls.m_bRefreshSuppressed = TRUE;
    const BOOL bResult = CDocFormPropertiesBasePage::OnInitDialog();
    m_ctrls.Initialise(this, m_pRegister, m_ctrls.m_strSampleText);
    return bResult;
}

void CDocFormPropertiesPrinterPaperPage::DoDataExchange(CDataExchange* pDX)
{
    CDocFormPropertiesBasePage::DoDataExchange(pDX);
    // The same call loads and saves; pDX carries the direction.
    m_ctrls.Exchange(pDX, GetForm().m_data);
}

void CDocFormPropertiesPrinterPaperPage::OnConfigChange() { m_ctrls.Refresh(); }

LRESULT CDocFormPropertiesPrinterPaperPage::OnConfigEdited(WPARAM wParam, LPARAM)
{
    // wParam carries the id of the edit button. Edits announced by another control do not touch
    // the sample.
    if (wParam == IDC_FORM_PROPS_PRINTER_CONFIG_EDIT)
        m_ctrls.Refresh();
    return 0;
}

// ---- the watermark

CDocFormPropertiesWatermarkPage::CDocFormPropertiesWatermarkPage(CReg* pRegister)
    : CDocFormPropertiesBasePage(pRegister, IDD_FORM_PROPS_WATERMARK)
{}

BOOL CDocFormPropertiesWatermarkPage::OnInitDialog()
{
    const BOOL bResult = CDocFormPropertiesBasePage::OnInitDialog();
    m_ctrls.Initialise(this);
    // Has to follow Initialise(), which decides which controls are enabled.
    MatchLabelsToControls();
    return bResult;
}

void CDocFormPropertiesWatermarkPage::DoDataExchange(CDataExchange* pDX)
{
    CDocFormPropertiesBasePage::DoDataExchange(pDX);
    m_ctrls.Exchange(pDX, GetForm().m_data);
}

BOOL CDocFormPropertiesWatermarkPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Notifications from controls carry the window handle in lParam, while menu and accelerator
    // commands have 0 there. The low word of wParam is the control and the high word the code:
    // 0x0001992C is control 39212 (the fade) with code 1.
    if (lParam != 0)
        m_ctrls.OnCommand(LOWORD(wParam), HIWORD(wParam));
    // Called whatever the group answered, so the message maps still see the notification. The
    // labels are matched afterwards because handling it may have enabled or disabled controls.
    const BOOL bHandled = CDocFormPropertiesBasePage::OnCommand(wParam, lParam);
    MatchLabelsToControls();
    return bHandled;
}

// ---- the page border

BEGIN_MESSAGE_MAP(CDocFormPropertiesFramePage, CDocFormPropertiesBasePage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDocFormPropertiesFramePage::CDocFormPropertiesFramePage(CReg* pRegister)
    : CDocFormPropertiesBasePage(pRegister, IDD_BOX_FRAME_PAGE, IDS_FORM_PROPS_PAGE_BORDER)
{}

BOOL CDocFormPropertiesFramePage::OnInitDialog()
{
    const BOOL bResult = CDocFormPropertiesBasePage::OnInitDialog();
    // the box's border page under the form's own caption, whose letter is free on it
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    CRect client;
    GetClientRect(&client);
    // The rectangle is in client coordinates, the same system that the device context in OnPaint()
    // draws in.
    m_ctrls.SetPreviewRect(this, client);
    m_ctrls.InitControls();
    MatchLabelsToControls();
    return bResult;
}

void CDocFormPropertiesFramePage::DoDataExchange(CDataExchange* pDX)
{
    CDocFormPropertiesBasePage::DoDataExchange(pDX);
    // The group gets only the border part of the form's data, not the whole record.
    m_ctrls.DoDataExchange(pDX, GetForm().m_data.m_pageBorder);
}

BOOL CDocFormPropertiesFramePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0)
        m_ctrls.OnCommand(LOWORD(wParam), HIWORD(wParam));
    const BOOL bHandled = CDocFormPropertiesBasePage::OnCommand(wParam, lParam);
    MatchLabelsToControls();
    return bHandled;
}

void CDocFormPropertiesFramePage::OnPaint()
{
    // The paint context must exist even if little is drawn: it validates the update region,
    // without which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    m_ctrls.DrawPreview(&dc);
}

// ---- the sheet

CDocFormPropertiesSheet::CDocFormPropertiesSheet(CReg* pRegister, const CDocForm& form, BOOL bIsForm, UINT nFlags,
                                                 const char* pszCaption, CWnd* pParent)
    : CFormPropertiesSheet(pRegister, bIsForm, pszCaption, pParent), m_form(form), m_nImageIndex(form.GetImageIndex())
{
    m_bOwnPages = TRUE;
    // The mask drops FORM_PROPS_IS_FORM, so that flag alone does not count as a choice of page.
    // For example 0x2001 becomes 0x2000 and gives the watermark page alone, while 0x0001 becomes 0
    // and gives all three.
    const UINT nPages = nFlags & (FORM_PROPS_PRINTER_PAPER | FORM_PROPS_WATERMARK | FORM_PROPS_PAGE_BORDER);
    const BOOL bAll = nPages == 0;
    if (bAll || (nPages & FORM_PROPS_PRINTER_PAPER) != 0)
        AddPage(new CDocFormPropertiesPrinterPaperPage(pRegister, bIsForm));
    if (bAll || (nPages & FORM_PROPS_WATERMARK) != 0)
        AddPage(new CDocFormPropertiesWatermarkPage(pRegister));
    if (bAll || (nPages & FORM_PROPS_PAGE_BORDER) != 0)
        AddPage(new CDocFormPropertiesFramePage(pRegister));
}
