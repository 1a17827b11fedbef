#include "forms/form_wnd.h"

#include "storage/reg.h"
#include "storage/reg_doc_base.h"

BEGIN_MESSAGE_MAP(CFormWnd, CScrollWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFormWnd::CFormWnd(BOOL bDocumentForms)
    : m_bNameInUse(FALSE), m_bNameChanged(FALSE), m_pRegister(nullptr), m_nRecord(NO_RECORD), m_nSeenChangeCount(0),
      m_bInSize(FALSE), m_bSuppressRelayout(FALSE), m_bRealizePending(FALSE), m_bDocumentForms(bDocumentForms)
{}

CFormWnd::~CFormWnd() = default;

int CFormWnd::GetDocumentChangeCount() const
{
    const CRegDocBase* pDoc = m_pRegister != nullptr ? m_pRegister->GetDocument() : nullptr;
    return pDoc != nullptr ? pDoc->GetStoredChangeCount() : 0;
}

void CFormWnd::SetFormName(LPCTSTR pszName, BOOL bRefresh)
{
    const CString strName = pszName != nullptr ? pszName : "";
    m_bNameChanged = !strName.IsEmpty() && strName != m_strFormName;
    m_strFormName = strName;
    m_bNameInUse = TRUE;
    if (bRefresh)
        Refresh();
}

void CFormWnd::SetFormText(LPCTSTR pszText, BOOL bRefresh)
{
    m_strFormText = pszText != nullptr ? pszText : "";
    m_bNameInUse = FALSE;
    if (bRefresh)
        Refresh();
}

void CFormWnd::SetRecord(CReg* pRegister, DWORD nRecord)
{
    BOOL bStale = pRegister != m_pRegister || nRecord != m_nRecord || m_bRealizePending;
    m_pRegister = pRegister;
    m_nRecord = nRecord;
    if (!bStale && pRegister != nullptr)
        bStale = GetDocumentChangeCount() != m_nSeenChangeCount;
    if (!bStale)
        return;
    if (nRecord == NO_RECORD && GetSafeHwnd() != nullptr)
        SetScrollSizes(1, 1, CSize(0, 0), CSize(0, 0));
    Refresh();
}

void CFormWnd::Refresh()
{
    if (GetSafeHwnd() == nullptr)
        return;
    DiscardLayout();
    Invalidate(TRUE);
}

int CFormWnd::OnCreate(LPCREATESTRUCT lpcs) { return CScrollWnd::OnCreate(lpcs) == -1 ? -1 : 0; }

void CFormWnd::OnSize(UINT nType, int cx, int cy)
{
    if (m_bInSize) {
        CScrollWnd::OnSize(nType, cx, cy);
        return;
    }
    m_bInSize = TRUE;
    CScrollWnd::OnSize(nType, cx, cy);
    if (!m_bSuppressRelayout) {
        DiscardLayout();
        Invalidate(TRUE);
    }
    m_bInSize = FALSE;
}
