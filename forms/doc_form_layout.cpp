// The layout of a document form's boxes: each box states its position and size as rules
// (an amount, a percentage of the usable page, or a relation to another box), and the
// form solves them for a device in passes over the boxes in form order until every box
// is placed or a pass fixes nothing. The same passes without a device are the design
// check that finds rules depending on each other in a circle.
#include "forms/doc_form.h"

#include "boxes/box.h"
#include "platform/gui/dc.h"
#include "ui/dc_with_ppi_override.h"

#include <algorithm>

namespace {

constexpr int ALL_FIXED = BOX_LAYOUT_COMPLETE;

// Passes over the boxes in form order, each box not yet fixed taking one step, until a
// pass changes nothing or every box is fixed; a box fixed in a pass is seen fixed by
// the boxes after it. Answers the number of boxes fixed.
template <typename Step>
int RunPasses(const CDocForm& form, Step step)
{
    int nComplete = 0;
    BOOL bChanged = TRUE;
    while (bChanged && nComplete < form.GetBoxCount()) {
        bChanged = FALSE;
        nComplete = 0;
        for (int i = 0; i < form.GetBoxCount(); ++i) {
            CBox* pBox = form.GetBox(i);
            if (pBox->m_nLayoutFlags != ALL_FIXED && step(pBox))
                bChanged = TRUE;
            if (pBox->m_nLayoutFlags == ALL_FIXED)
                ++nComplete;
        }
    }
    return nComplete;
}

} // namespace

void CDocForm::ClearLayoutResults()
{
    m_nUnitsPerInchX = 0;
    m_nUnitsPerInchY = 0;
    m_nPageWidth = 0;
    m_nPageHeight = 0;
    m_nLeftMargin = 0;
    m_nTopMargin = 0;
    m_nRightMargin = 0;
    m_nBottomMargin = 0;
    m_nPrintableWidth = 0;
    m_nPrintableHeight = 0;
    m_nGreatestRight = 0;
    m_nGreatestBottom = 0;
    m_bLaidOut = FALSE;
    m_nPageCount = 0;
    m_bDrawingReady = FALSE;
}

CString CDocForm::CheckLayout()
{
    for (int i = 0; i < GetBoxCount(); ++i)
        GetBox(i)->DiscardLayout();
    BuildIdIndex();
    RunPasses(*this, [this](CBox* pBox) { return pBox->CheckStep(*this); });
    DropIdIndex();
    for (int i = 0; i < GetBoxCount(); ++i) {
        if (GetBox(i)->m_nLayoutFlags != ALL_FIXED) {
            CString strMessage;
            strMessage.Format("There are circular dependencies on the position or size of '%s' which mean they "
                              "cannot be determined as it is.",
                              LPCTSTR(GetBox(i)->m_data.m_strName));
            return strMessage;
        }
    }
    return CString();
}

BOOL CDocForm::Layout(CReg* pContext, CDC* pDC, int nPageWidth, int nPageHeight, BOOL bKeepAmountHeights)
{
    ClearLayoutResults();
    m_nUnitsPerInchX = GetDCPixelsPerInchX(pDC);
    m_nUnitsPerInchY = GetDCPixelsPerInchY(pDC);
    m_nPageWidth = nPageWidth;
    m_nPageHeight = nPageHeight;
    const CRect border = m_data.m_pageBorder.GetInsets(m_nUnitsPerInchX, m_nUnitsPerInchY);
    m_nLeftMargin = border.left;
    m_nTopMargin = border.top;
    m_nRightMargin = border.right;
    m_nBottomMargin = border.bottom;
    m_nPrintableWidth = nPageWidth - border.left - border.right;
    m_nPrintableHeight = nPageHeight - border.top - border.bottom;
    if (m_nUnitsPerInchX <= 0 || m_nUnitsPerInchY <= 0 || m_nPrintableWidth <= 0 || m_nPrintableHeight <= 0)
        return FALSE;

    m_nGreatestRight = 0;
    m_nGreatestBottom = 0;
    for (int i = 0; i < GetBoxCount(); ++i)
        GetBox(i)->DiscardLayout();
    BuildIdIndex();
    const UINT nStepFlags = bKeepAmountHeights ? UINT(BOX_STEP_NO_MEASURE) : 0u;
    const int nComplete =
        RunPasses(*this, [&](CBox* pBox) { return pBox->SolveStep(pContext, *this, pDC, nStepFlags); });
    DropIdIndex();
    if (nComplete < GetBoxCount())
        return FALSE;

    for (int i = 0; i < GetBoxCount(); ++i) {
        CBox* pBox = GetBox(i);
        m_nGreatestRight = std::max(m_nGreatestRight, int(pBox->m_rect.right));
        m_nGreatestBottom = std::max(m_nGreatestBottom, int(pBox->m_rect.bottom));
        pBox->m_frameInsets =
            pBox->HasFrame() ? pBox->m_data.m_frame.GetInsets(m_nUnitsPerInchX, m_nUnitsPerInchY) : CRect(0, 0, 0, 0);
        const CRect& insets = pBox->m_frameInsets;
        const int nContentWidth = pBox->m_rect.Width() - insets.left - insets.right;
        const int nContentHeight = pBox->m_rect.Height() - insets.top - insets.bottom;
        const int nRoomOnPage =
            nPageHeight - (pBox->m_rect.top % nPageHeight) - m_nBottomMargin - insets.top - insets.bottom;
        pBox->MeasureContent(pContext, this, pDC, nContentWidth, nContentHeight, nRoomOnPage,
                             m_nPrintableHeight - insets.top - insets.bottom);
    }
    m_bLaidOut = TRUE;
    m_nPageCount = (m_nGreatestBottom + nPageHeight - 1) / nPageHeight;
    m_bDrawingReady = TRUE;
    return TRUE;
}

void CDocForm::DrawPageBorder(CDC* pDC, const CRect& target, const CRect& clip) const
{
    if (m_nPageWidth < 1 || m_nPageHeight < 1 || target.Width() < 1 || target.Height() < 1)
        return;
    const double dScaleX = double(target.Width()) / m_nPageWidth;
    const double dScaleY = double(target.Height()) / m_nPageHeight;
    const CRect insets(int(m_nLeftMargin * dScaleX), int(m_nTopMargin * dScaleY), int(m_nRightMargin * dScaleX),
                       int(m_nBottomMargin * dScaleY));
    m_data.m_pageBorder.Draw(pDC, target, clip, CPoint(0, 0), insets, dScaleX * m_nUnitsPerInchX,
                             dScaleY * m_nUnitsPerInchY);
}
