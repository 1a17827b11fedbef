/*
 * Puts a form window where a dialog has a placeholder control, and finds the record it can be
 * shown for. CreateInPlaceOf() makes the window and sets mode, zoom and record; ShowForm() then
 * supplies the form's text and can be repeated with other text or another configuration.
 */
#include "forms/doc_form_sample_wnd.h"

#include "document/reg_doc.h"
#include "storage/reg.h"

CDocFormSampleWnd::CDocFormSampleWnd() : CDocFormWnd(TRUE) {}

BOOL CDocFormSampleWnd::CreateInPlaceOf(CWnd* pOwner, UINT nPlaceholderId, UINT nSampleId, UINT nStatusId, CReg* pReg,
                                        DWORD nRecord)
{
    CWnd* pPlace = pOwner != nullptr ? pOwner->GetDlgItem(int(nPlaceholderId)) : nullptr;
    // A second call on a window already made also returns FALSE and changes nothing.
    if (pPlace == nullptr || GetSafeHwnd() != nullptr)
        return FALSE;
    CRect rect;
    pPlace->GetWindowRect(&rect);
    // A child window is placed in its parent's client coordinates, not in screen ones.
    pOwner->ScreenToClient(&rect);
    pPlace->ShowWindow(SW_HIDE);
    if (!Create(nullptr, "Sample", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, pOwner, nSampleId))
        return FALSE;
    // it stands where the placeholder stood in the tab order
    SetWindowPos(pPlace, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetScrollSizes(1, 1, CSize(0, 0), CSize(0, 0));
    SetMode(FORM_MODE_SAMPLE, FALSE);
    m_nDefaultZoom = FORM_ZOOM_ALL_PAGES;
    SetZoom(FORM_ZOOM_ALL_PAGES);
    if (nStatusId != 0)
        AttachInfoText(pOwner->GetDlgItem(int(nStatusId)), FALSE, TRUE);
    SetRecord(pReg, nRecord);
    return TRUE;
}

void CDocFormSampleWnd::ShowForm(LPCTSTR pszFormText, LPCTSTR pszPrinterConfigName)
{
    CString strText = pszFormText != nullptr ? pszFormText : "";
    // The name is replaced in a scratch form, so the caller's text stays as it was. An empty name
    // still replaces the form's own; only null keeps it.
    if (pszPrinterConfigName != nullptr && !strText.IsEmpty()) {
        CDocForm scratch;
        scratch.LoadFromString(strText);
        scratch.m_data.m_strPrinterConfigName = pszPrinterConfigName;
        strText = scratch.SaveToString();
    }
    SetFormText(strText, TRUE);
}

DWORD GetShownRecord(CReg* pReg)
{
    auto* pDoc = pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr;
    CRegDocHistoryElt place;
    // The active place may lie in another register, or its record may no longer be allocated.
    if (pDoc == nullptr || !pDoc->GetActivePlace(place) || place.m_nRegister != pReg->GetRegisterPosition() ||
        place.m_nRecord >= CFormWnd::NO_RECORD || !pReg->IsAllocated(place.m_nRecord))
        return CFormWnd::NO_RECORD;
    return place.m_nRecord;
}
